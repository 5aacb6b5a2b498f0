// The editor's controls outside the meters: the channel-tools panel in every
// skin and arrangement (one section switched off to show its disabled look),
// and the controls' parts as the main layout places them.

#include "Gallery.h"

#include "gui/editor/MetersOnlyControlsComponent.h"
#include "gui/editor/MonitorSectionComponent.h"
#include "gui/editor/Panel.h"
#include "gui/editor/PresetBrowserComponent.h"
#include "gui/editor/VuTopControlsComponent.h"
#include "gui/widgets/LookAndFeelSkins.h"
#include "gui/widgets/PixelScale.h"
#include "gui/widgets/SkinColours.h"
#include "processor/Processor.h"

namespace
{
// Both pages share this scale, and PixelScale::scaled turns every base-pixel size below into
// window pixels with it.
constexpr float galleryScale = 0.54f;   // the GUI scale of the 125% window

// One panel arrangement: mono goes into processor.isMono, dual into the ShowDualMeters setting,
// and width and height are the panel's base size before scaling.
struct ViewCase
{
    const char* name;
    bool mono, dual;
    int width, height;   // base pixels
};

/** A control on a patch of its skin's colour, with the skin's look inherited
    as in the window. */
struct SkinBackdrop : juce::Component
{
    // The backdrop ends up the size of the content's original right and bottom edges plus two
    // margins, with the content shifted in by one margin. For example, a strip at (0, 10) sized
    // 570 by 30 with a margin of 20 moves to (20, 30), and the backdrop becomes 610 by 80.
    SkinBackdrop (juce::Component& content, int skin, int margin)
        : look (makeSkinLook (skin)), fill (Skin::colours (skin).slot1)
    {
        // The look is set before the content is added, so content without its own look-and-feel
        // draws with the skin's look through its parent.
        setLookAndFeel (look.get());
        setSize (content.getRight() + margin, content.getBottom() + margin);
        content.setTopLeftPosition (content.getX() + margin, content.getY() + margin);
        setSize (content.getRight() + margin, content.getBottom() + margin);
        addAndMakeVisible (content);
    }
    // The pointer is cleared here because the look member is destroyed after this body runs, and
    // the component must not still refer to it then.
    ~SkinBackdrop() override { setLookAndFeel (nullptr); }
    void paint (juce::Graphics& g) override { g.fillAll (fill); }

    std::unique_ptr<LookAndFeelSkin> look;
    juce::Colour fill;
};

// The dual panel is about twice as wide, so its sheet uses one column and the others use two.
constexpr ViewCase panelViews[] = {
    { "dual", false, true, 1312, 279 },
    { "single", false, false, 682, 232 },
    { "mono", true, false, 682, 232 },
};
}

OXLO_GALLERY_PAGE ("editor/panel")
{
    Processor processor;
    float scale = galleryScale;
    // Dynamic EQ is set off while the filter and mono maker are on, so the panel shows the
    // disabled state next to the enabled ones.
    processor.boolParams[BoolParam::FilterOn]->setValueNotifyingHost (1.0f);
    processor.boolParams[BoolParam::DynEqOn]->setValueNotifyingHost (0.0f);
    processor.boolParams[BoolParam::MonoMakerOn]->setValueNotifyingHost (1.0f);

    for (const auto& view : panelViews)
    {
        // One processor serves all three views, so each view sets both isMono and ShowDualMeters
        // again.
        processor.isMono = view.mono;
        processor.settings[Setting::ShowDualMeters]->setRealValue (view.dual ? 1.0f : 0.0f);

        GallerySheet sheet (juce::String ("Channel-tools panel, ") + view.name
                                + " arrangement; filters and mono maker on, dynamic EQ off", view.dual ? 1 : 2);
        for (int skin = 0; skin < 8; ++skin)
        {
            // A fresh panel is made for each skin. It takes the address of scale, which lives for
            // the whole page.
            Panel panel (processor, &scale);
            panel.setSkin (skin);
            panel.setBounds (0, 0, PixelScale::scaled (view.width, scale), PixelScale::scaled (view.height, scale));
            GalleryContext::settle (panel);
            // The layout is run again after settling, once the timers and polled bindings have
            // updated the panel.
            panel.resized();
            sheet.add (panel, "skin " + juce::String (skin));
        }
        context.write (juce::String ("editor/panel-") + view.name, sheet);
    }
}

OXLO_GALLERY_PAGE ("editor/controls")
{
    Processor processor;
    const float scale = galleryScale;
    const auto r = [scale] (int v) { return PixelScale::scaled (v, scale); };
    processor.setPresetName ("Standard VU");

    GallerySheet sheet ("Monitor section (in place, M lit; centred, S lit), preset bar (dual, single, meters-only), "
                        "meters-only strip (VU with reference, RMS with weighting)", 4);
    for (int skin = 0; skin < 8; ++skin)
    {
        const juce::String name = "skin " + juce::String (skin);

        for (bool inPlace : { true, false })
        {
            processor.inPlaceButtonState = inPlace;
            *processor.choiceParams[ChoiceParam::Monitor] = inPlace ? 6 : 8;
            // The monitor section reads the parameter and the in-place state, and both are set
            // just above, before it is constructed.
            MonitorSectionComponent monitor (*processor.choiceParams[ChoiceParam::Monitor], processor.inPlaceButtonState);
            monitor.setBounds (0, 0, r (212), r (200));
            monitor.setSkin (skin);
            GalleryContext::settle (monitor);
            SkinBackdrop backdrop (monitor, skin, r (20));
            sheet.add (backdrop, name + (inPlace ? ", in place" : ", centred"));
        }

        struct BarView { const char* name; bool dual, metersOnly; int w, h; };
        for (const auto& v : { BarView { "dual", true, false, 612, 62 }, BarView { "single", false, false, 257, 62 },
                               BarView { "meters-only", true, true, 200, 45 } })
        {
            processor.settings[Setting::ShowDualMeters]->setRealValue (v.dual ? 1.0f : 0.0f);
            processor.settings[Setting::ShowMetersOnly]->setRealValue (v.metersOnly ? 1.0f : 0.0f);
            PresetBrowserComponent browser (processor);
            browser.setBounds (0, 0, r (v.w), r (v.h));
            // The backdrop is made before applyMenuColours runs, so the browser already sits under
            // the skin's look-and-feel.
            SkinBackdrop backdrop (browser, skin, r (20));
            browser.applyMenuColours();
            browser.resized();
            GalleryContext::settle (browser);
            sheet.add (backdrop, name + ", preset bar " + v.name);
        }
        // Meters-only is switched back off so it does not carry into the strip or the next skin.
        // ShowDualMeters stays on from the last bar view.
        processor.settings[Setting::ShowMetersOnly]->setRealValue (0.0f);

        processor.skin = skin;   // the strip's skin selector names it
        // Meter types 0 and 5 give the VU and RMS strips named in the captions.
        for (int type : { 0, 5 })
        {
            processor.meterType = type;
            MetersOnlyControlsComponent strip (processor);
            strip.setBounds (0, r (10), r (570), r (30));
            SkinBackdrop backdrop (strip, skin, r (20));
            // The strip's colours come from the backdrop's look, which exists only once the
            // backdrop has been built.
            strip.applySkinColours (*backdrop.look);
            GalleryContext::settle (strip);
            sheet.add (backdrop, name + (type == 0 ? ", strip VU" : ", strip RMS"));
        }
        // Each skin adds seven cells to four columns, giving a row of four and a row of three. The
        // break then starts the next skin on a fresh row.
        sheet.newRow();
    }
    context.write ("editor/controls", sheet);
}
