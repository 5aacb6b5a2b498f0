// Every widget class in each of its states, in every skin and panel look.

#include "WidgetStage.h"

#include "gui/widgets/ArrowButtons.h"
#include "gui/widgets/GlassButton.h"
#include "gui/widgets/RadioButton_Int.h"
#include "gui/widgets/SuperComboBoxes.h"
#include "gui/widgets/TextButtons.h"
#include "gui/widgets/ToggleButtons.h"
#include "processor/SettingParam.h"

namespace
{
    /** The values the widgets of a sheet are bound to. */
    struct Bench
    {
        // Bound by the glass link buttons; starts off.
        juce::AudioParameterBool link { "Link", "LINK", false };
        // Bound by the mute glass button on the size sheet; starts on.
        juce::AudioParameterBool mute { "MuteL", "MUTE L", true };
        // Nine choices starting at index 6, so the monitor box opens on MID.
        juce::AudioParameterChoice monitor { "Monitor", "Monitor",
                                             { "STEREO", "SWAP", "LEFT", "RIGHT", "L CENTRE", "R CENTRE", "MID", "SIDE", "SIDE CENTRE" }, 6 };
        cParam values, panel;
        // Values bound by the int widgets: the type boxes open on item 3, and outside is 9, beyond
        // the six meter type items.
        std::atomic<int> meterType { 3 }, skin { 0 }, displaySolo { 1 }, displayDuo { 0 }, outside { 9 };
        juce::String label { "Lead vocal 2.5" };

        // Both switches are set up here; values starts on and panel starts off.
        Bench()
        {
            values.initSwitch (true, "ShowMeterValues");
            panel.initSwitch (false, "ShowPanel");
        }

        // Reads and writes label through this Bench, so the Bench must outlive every label bound
        // to it.
        BoundValue<juce::String> labelText()
        {
            return Binding::toText ([this] { return label; }, [this] (const juce::String& t) { label = t; });
        }
    };

    const juce::StringArray meterTypes { "VU", "PPM DIN", "PPM BBC", "PPM EBU", "PPM Nordic", "RMS" };

    // Scales a design size and rounds it to whole pixels: r (180, 0.54) is 97.2, giving 97, and r
    // (60, 0.54) is 32.4, giving 32.
    int r (float value, float scale) { return juce::roundToInt (value * scale); }

    /** Adds one cell: the widget at its size, on the stage, with a caption. */
    struct Row
    {
        // Row is passed by value, but the sheet and look are references, so every copy adds to the
        // same sheet with the same look.
        GallerySheet& sheet;
        juce::LookAndFeel& look;
        juce::Image backdrop;

        // onStage snapshots the widget and takes it off the stage again, so the widget, usually a
        // local of the caller, can be destroyed afterwards.
        void add (juce::Component& widget, const juce::String& caption) const
        {
            sheet.add (onStage (widget, look, backdrop), caption);
        }
    };

    // The skin is applied first, then the toggle, hover and enabled states. Hover is set only when
    // asked for and never cleared, which holds only because each call gets a freshly built button.
    void addGlassCell (const Row& row, GlassButton& button, int skin, const juce::String& caption, bool on,
                       bool hover, bool enabled)
    {
        button.applySkin (skin);
        button.setToggleState (on, juce::dontSendNotification);
        if (hover)
            button.setState (juce::Button::buttonOver);
        button.setEnabled (enabled);
        row.add (button, caption);
    }

    // Each widget is built inside its loop, so no state carries over from one cell to the next.
    void addButtons (Row row, float s)
    {
        // State 1 turns the toggle on, 2 forces the hover look, 3 disables; 0 is the plain off
        // button.
        for (auto [state, caption] : { std::pair { 0, "text off" }, { 1, "text on" }, { 2, "text hover" }, { 3, "text disabled" } })
        {
            TextButton_Brimvolde button ("SETTINGS");
            button.setSize (r (180, s), r (60, s));
            button.setToggleState (state == 1, juce::dontSendNotification);
            if (state == 2)
                button.setState (juce::Button::buttonOver);
            button.setEnabled (state != 3);
            row.add (button, caption);
        }

        // Three cells: off, on, and on with hover; the caption checks hover before on, so the last
        // reads "hover".
        for (auto [on, hover] : { std::pair { false, false }, { true, false }, { true, true } })
        {
            TextButton_TwoStates_Brimvolde button;
            button.setStateTexts ("-", "+");
            button.setSize (r (40, s), r (40, s));
            button.setToggleState (on, juce::dontSendNotification);
            if (hover)
                button.setState (juce::Button::buttonOver);
            row.add (button, juce::String ("two-state ") + (hover ? "hover" : on ? "on" : "off"));
        }

        // State 1 ticks the box and state 2 disables it unticked.
        for (auto [state, caption] : { std::pair { 0, "tick off" }, { 1, "tick on" }, { 2, "tick disabled" } })
        {
            ToggleButton_Brimvolde button ("FORCE MONO");
            button.setSize (r (130, s), r (42, s));
            button.setToggleState (state == 1, juce::dontSendNotification);
            button.setEnabled (state != 2);
            row.add (button, caption);
        }

    }

    void addArrows (Row row, float s)
    {
        // The arrow side is one and a half times the scaled 28: at 0.54, r gives 15 and 1.5 times
        // 15 is 22.5, truncated to 22.
        const int j = (int) (1.5f * (float) r (28, s));
        // Directions 0, 0.75 and 0.25, off and on; only the last cell turns flipWhenOn off, to
        // compare with the cell before it.
        for (auto [direction, on, flip] : { std::tuple { 0.0f, false, true }, { 0.0f, true, true }, { 0.75f, false, true },
                                            { 0.75f, true, true }, { 0.25f, false, true }, { 0.75f, true, false } })
        {
            ArrowButton_Brimvolde arrow (direction);
            arrow.flipWhenOn = flip;
            arrow.setSize (j, j);
            arrow.setToggleState (on, juce::dontSendNotification);
            // The direction prints through juce::String, so 0.75f shows as "0.75".
            row.add (arrow, "arrow " + juce::String (direction) + (on ? " on" : "") + (flip ? "" : " noflip"));
        }
    }

    void addLabels (Row row, float s)
    {
        Label_Brimvolde caption ("WEIGHT");
        // The caption cell is the non-editable label, compared with the two editable ones below.
        caption.setEditable (false);
        caption.setSize (r (112, s), r (38, s));
        row.add (caption, "caption");

        for (bool enabled : { true, false })
        {
            Label_Brimvolde editable ("-18.0");
            editable.setSize (r (90, s), r (30, s));
            editable.setEnabled (enabled);
            row.add (editable, enabled ? "editable" : "editable disabled");
        }
    }

    // Both labels bind the same Bench text through labelText.
    void addInstanceLabels (Row row, Bench& bench, float s)
    {
        for (bool enabled : { true, false })
        {
            Label_Instance instance (bench.labelText());
            instance.setFont (juce::Font (labelTypeface()));
            // A translucent black background lets the label's extent show against the backdrop.
            instance.setColour (juce::Label::backgroundColourId, juce::Colours::black.withAlpha (0.3f));
            instance.setSize (r (600, s), r (40, s));
            instance.setEnabled (enabled);
            row.add (instance, enabled ? "instance label" : "instance disabled");
        }
    }

    void addCombos (Row row, Bench& bench, float s, bool withSkinSelectors)
    {
        // The parameter box gets its items with ids starting at 1, and syncs only after they
        // exist, so it can select the parameter's current choice.
        SuperComboBox_Param monitor (bench.monitor, false, false);
        monitor.setCaption ("MONITOR");
        for (int i = 0; i < bench.monitor.choices.size(); ++i)
            monitor.getComboBox().addItem (bench.monitor.choices[i], i + 1);
        monitor.getComboBox().syncFromBound();
        monitor.setSize (r (112, s), r (94, s));
        row.add (monitor, "monitor (param)");

        // Both type boxes bind the same atomic and differ only in being enabled.
        for (bool enabled : { true, false })
        {
            SuperComboBox_Int type (bench.meterType, false);
            type.setCaption ("TYPE");
            type.getComboBox().addItemList (meterTypes, 1);
            type.getComboBox().syncFromBound();
            type.setSize (r (112, s), r (94, s));
            type.setEnabled (enabled);
            row.add (type, enabled ? "type (int)" : "type disabled");
        }

        // Skin selectors are added only when asked; the skins page asks for them in the skin-look
        // rows, not the panel-look ones.
        if (withSkinSelectors)
        {
            for (bool showCaption : { true, false })
            {
                SuperComboBox_Int skinBox (bench.skin, true);
                skinBox.setCaption ("SKIN:");
                // Both the showCaption flag and the caption's visibility are set, so the
                // no-caption cell hides it either way.
                skinBox.showCaption = showCaption;
                skinBox.getCaption().setVisible (showCaption);
                skinBox.getComboBox().addItemList (Skin::names(), 1);
                skinBox.getComboBox().syncFromBound();
                // The side caption takes up width: 166 with the caption, 110 without.
                skinBox.setSize (r (showCaption ? 166 : 110, s), r (62, s));
                row.add (skinBox, showCaption ? "skin (side caption)" : "skin, no caption");
            }
        }

        // Bound to 9 while the items only have ids 1 to 6, so no item matches the value; the text
        // for no selection is set before syncing.
        ComboBox_Int outside (bench.outside);
        outside.addItemList (meterTypes, 1);
        outside.setTextWhenNothingSelected ("--");
        outside.syncFromBound();
        outside.setSize (r (110, s), r (62, s));
        row.add (outside, "value outside items");
    }

    void addWideCombo (Row row, float s)
    {
        ComboBox_Brimvolde wide;
        wide.addItemList ({ "FACTORY: Mastering -14 LUFS", "Mixing" }, 1);
        // Selects the long first entry so the box shows how a wide text fits.
        wide.setSelectedItemIndex (0, juce::dontSendNotification);
        wide.setSize (r (612, s), r (62, s));
        row.add (wide, "wide box");
    }

    void addGlass (Row row, Bench& bench, int skin, float s)
    {
        // Fixes the row and skin so each cell below names only the button and its states.
        const auto glassCell = [&] (GlassButton& b, const juce::String& caption, bool on, bool hover, bool enabled)
        {
            addGlassCell (row, b, skin, caption, on, hover, enabled);
        };

        // Off, on and hover cells, then a disabled button that is toggled on.
        for (auto [on, hover, enabled, caption] : { std::tuple { false, false, true, "glass off" }, { true, false, true, "glass on" },
                                                    { false, true, true, "glass hover" }, { true, false, false, "glass disabled on" } })
        {
            GlassButton_Param link (bench.link);
            link.setSize (r (101, s), r (101, s));
            glassCell (link, caption, on, hover, enabled);
        }

        // Shape 1 is drawn at 40 by 40 and shape 2 at 110 by 62, each off and on.
        for (auto [shape, w, h] : { std::tuple { 1, 40, 40 }, { 2, 110, 62 } })
            for (bool on : { false, true })
            {
                GlassButton b ("HP");
                b.shape = shape;
                b.setSize (r ((float) w, s), r ((float) h, s));
                glassCell (b, juce::String (shape == 1 ? "small" : "oblong") + (on ? " on" : " off"), on, false, true);
            }

        for (bool on : { false, true })
        {
            GlassButton polarity;
            // Two text lines drawn small, at a text scale of 0.35.
            polarity.setTextLines (juce::String::fromUTF8 ("\xc3\x98"), " L");
            polarity.textScale = 0.35f;
            polarity.setSize (r (101, s), r (101, s));
            glassCell (polarity, on ? "two lines on" : "two lines off", on, false, true);
        }
    }

    void addIcons (Row row, Bench& bench, int skin, float s)
    {
        const auto glassCell = [&] (GlassButton& b, const juce::String& caption, bool on, bool hover, bool enabled)
        {
            addGlassCell (row, b, skin, caption, on, hover, enabled);
        };

        // Icon kinds 1 to 4; kind 3 only appears off, the others also on with hover.
        for (auto [kind, on, hover] : { std::tuple { 1, false, false }, { 1, true, true }, { 2, false, false }, { 2, true, true },
                                        { 3, false, false }, { 4, false, false }, { 4, true, true } })
        {
            GlassButton icon;
            icon.iconKind = kind;
            icon.shape = 1;
            icon.setSize (r (62, s), r (62, s));
            glassCell (icon, "icon " + juce::String (kind) + (on ? " on" : "") + (hover ? " hover" : ""), on, hover, true);
        }

        for (int count : { 3, 2 })
        {
            // Three buttons bind displaySolo, starting at 1, and two bind displayDuo, starting at
            // 0.
            RadioButton_Int radio (count == 3 ? bench.displaySolo : bench.displayDuo, count, "DISPLAY",
                                   count == 3 ? juce::StringArray { "M", "LR", "MS" } : juce::StringArray { "LR", "MS" });
            radio.setSkin (skin);
            // Width is 72 per button: three buttons give 216 before scaling.
            radio.setSize (r (72.0f * (float) count, s), r (105, s));
            radio.syncFromBound();
            row.add (radio, "radio row " + juce::String (count));
        }
    }

    // Menu items and tooltips appear only in popups, so they are drawn straight into pictures with
    // the look's own drawing calls rather than put on a stage.
    void addMenuAndTooltip (Row row, LookAndFeelBrimvolde& look, float s)
    {
        const int w = r (300, s), h = r (36, s);
        // Five rows of the scaled item height, one for each entry drawn below.
        juce::Image menu (juce::Image::ARGB, w, h * 5, true);
        {
            juce::Graphics g (menu);
            // The whole picture gets the look's popup background first, as a menu window would
            // paint it.
            g.fillAll (look.findColour (juce::PopupMenu::backgroundColourId));
            int y = 0;
            // One row each: ticked, highlighted, a separator with empty text, inactive, and plain.
            for (auto [text, highlighted, ticked, active, separator] :
                 { std::tuple { "STEREO", false, true, true, false }, { "MID", true, false, true, false },
                   { "", false, false, true, true }, { "SIDE (inactive)", false, false, false, false },
                   { "SIDE CENTRE", false, false, true, false } })
            {
                look.drawPopupMenuItem (g, { 0, y, w, h }, separator, active, highlighted, ticked, false, text, {},
                                        nullptr, nullptr);
                y += h;
            }
        }
        // Added to the sheet as is, without the skin backdrop.
        row.sheet.add (menu, "menu items");

        const juce::String tip ("Alt-click resets the knob to its default value");
        // A 1000 by 1000 area leaves the tooltip free to take its natural size, and the picture is
        // made exactly that size.
        const auto bounds = look.getTooltipBounds (tip, {}, { 0, 0, 1000, 1000 });
        juce::Image tooltip (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true);
        {
            juce::Graphics g (tooltip);
            look.drawTooltip (g, tip, bounds.getWidth(), bounds.getHeight());
        }
        row.sheet.add (tooltip, "tooltip");
    }

    // Also the fourth entry in the sizes list below.
    constexpr float defaultScale = 0.54f;   // GUI size 3
}

// One sheet per skin with ten cells per row, plus a shared wide sheet of seven per row that gets
// two rows per skin, one in the skin look and one in the panel look.
OXLO_GALLERY_PAGE ("widgets/skins")
{
    GallerySheet wideSheet ("Wide widgets at GUI size 3 (" + juce::String (defaultScale) + "), a row per skin, then per panel look", 7);

    for (int skin = 0; skin < Skin::count; ++skin)
    {
        // A fresh Bench for each skin, with skin set so the skin selector opens on the skin being
        // drawn.
        Bench bench;
        bench.skin = skin;
        auto look = makeSkinLook (skin);
        auto panel = makePanelLook (skin);
        for (auto* l : { look.get(), panel.get() })
            l->setMenuFontHeight (30.0f * defaultScale);

        GallerySheet sheet ("Skin " + juce::String (skin) + " " + Skin::names()[skin] + " at GUI size 3 (" +
                            juce::String (defaultScale) + "): three rows in the skin look, three in the panel look", 10);

        // The same rows are added twice, first in the skin look on its light backdrop, then in the
        // panel look on the panel backdrop.
        for (auto* rowLook : { look.get(), panel.get() })
        {
            const bool isPanel = rowLook == panel.get();
            const Row row { sheet, *rowLook, skinBackdrop (skin, isPanel) };
            addButtons (row, defaultScale);
            sheet.newRow();
            addArrows (row, defaultScale);
            addLabels (row, defaultScale);
            sheet.newRow();
            // Skin selectors only in the skin-look rows.
            addCombos (row, bench, defaultScale, ! isPanel);
            sheet.newRow();
            addGlass (row, bench, skin, defaultScale);
            sheet.newRow();
            addIcons (row, bench, skin, defaultScale);
            sheet.newRow();

            // The wide widgets go to the shared sheet, on the same backdrop as this row.
            const Row wideRow { wideSheet, *rowLook, skinBackdrop (skin, isPanel) };
            addInstanceLabels (wideRow, bench, defaultScale);
            addWideCombo (wideRow, defaultScale);
            addMenuAndTooltip (wideRow, *rowLook, defaultScale);
            wideSheet.newRow();
        }

        context.write ("widgets/skin-" + juce::String (skin) + "-" + Skin::names()[skin], sheet);
    }
    context.write ("widgets/wide", wideSheet);
}

OXLO_GALLERY_PAGE ("widgets/sizes")
{
    // One scale for each GUI size from 0 to 5, one row each; 0.54 matches defaultScale and 0.70
    // the size-5 zoom.
    const float scales[] { 0.31f, 0.38f, 0.44f, 0.54f, 0.64f, 0.70f };
    for (int skin : { 0, 4, 5 })
    {
        Bench bench;
        bench.skin = skin;
        auto look = makeSkinLook (skin);
        GallerySheet sheet ("Text at every GUI size, skin " + Skin::names()[skin] + " (rows: sizes 0 to 5)", 12);

        for (auto s : scales)
        {
            // The look is shared by all rows, so its menu font height is set again for each scale.
            look->setMenuFontHeight (30.0f * s);
            const Row row { sheet, *look, skinBackdrop (skin, false) };

            TextButton_Brimvolde settings ("SETTINGS");
            settings.setSize (r (180, s), r (60, s));
            row.add (settings, "size " + juce::String (s));

            ToggleButton_Brimvolde tick ("FORCE MONO");
            tick.setToggleState (true, juce::dontSendNotification);
            tick.setSize (r (130, s), r (42, s));
            row.add (tick, "tick");

            SuperComboBox_Int type (bench.meterType, false);
            type.setCaption ("WEIGHT");
            type.getComboBox().addItemList (meterTypes, 1);
            type.getComboBox().syncFromBound();
            type.setSize (r (112, s), r (94, s));
            row.add (type, "vertical combo");

            // Unlike the skins page, the caption is left as built.
            SuperComboBox_Int skinBox (bench.skin, true);
            skinBox.setCaption ("SKIN:");
            skinBox.getComboBox().addItemList (Skin::names(), 1);
            skinBox.getComboBox().syncFromBound();
            skinBox.setSize (r (166, s), r (62, s));
            row.add (skinBox, "side combo");

            // Bound to the mute parameter, which starts on.
            GlassButton_Param mute (bench.mute);
            mute.applySkin (skin);
            mute.setSize (r (101, s), r (101, s));
            row.add (mute, "glass");

            RadioButton_Int radio (bench.displaySolo, 3, "DISPLAY", { "M", "LR", "MS" });
            radio.setSkin (skin);
            radio.setSize (r (216, s), r (105, s));
            radio.syncFromBound();
            row.add (radio, "radio");

            Label_Instance instance (bench.labelText());
            instance.setFont (juce::Font (labelTypeface()));
            instance.setSize (r (600, s), r (40, s));
            row.add (instance, "instance label");
            sheet.newRow();
        }
        context.write ("widgets/sizes-" + Skin::names()[skin], sheet);
    }
}

OXLO_GALLERY_PAGE ("widgets/zoom")
{
    // Details at three times the size of GUI size 5, for judging edges and text.
    constexpr float s = 0.70f, zoom = 3.0f;
    // Six cells per row: one row for each skin and look pair below.
    GallerySheet sheet ("Details zoomed 3x at GUI size 5: skin 0, panel 0, skin 4, skin 6", 6);
    for (auto [skin, panel] : { std::pair { 0, false }, { 0, true }, { 4, false }, { 6, false } })
    {
        Bench bench;
        // Only the second pair uses the panel look; the others use the skin look.
        auto look = panel ? makePanelLook (skin) : makeSkinLook (skin);
        look->setMenuFontHeight (30.0f * s);
        const auto ground = skinBackdrop (skin, panel);

        // Builds the stage here instead of calling onStage, so the sheet gets the live component
        // to draw at three times its size rather than a ready picture; the widget is taken off the
        // stage before it goes out of scope.
        const auto zoomed = [&] (juce::Component& widget, const juce::String& caption)
        {
            WidgetStage stage (widget, *look, ground);
            sheet.add (stage, caption, zoom);
            stage.removeChildComponent (&widget);
        };

        SuperComboBox_Param monitor (bench.monitor, false, false);
        monitor.setCaption ("MONITOR");
        for (int i = 0; i < bench.monitor.choices.size(); ++i)
            monitor.getComboBox().addItem (bench.monitor.choices[i], i + 1);
        monitor.getComboBox().syncFromBound();
        monitor.setSize (r (112, s), r (94, s));
        zoomed (monitor, "combo");

        for (bool on : { false, true })
        {
            GlassButton polarity;
            polarity.setTextLines (juce::String::fromUTF8 ("\xc3\x98"), " L");
            polarity.textScale = 0.35f;
            polarity.setSize (r (101, s), r (101, s));
            // The skin is applied after the size and before the toggle, as in addGlassCell.
            polarity.applySkin (skin);
            polarity.setToggleState (on, juce::dontSendNotification);
            zoomed (polarity, on ? "two lines on" : "two lines off");
        }

        GlassButton power;
        power.iconKind = GlassButton::powerIcon;
        power.shape = GlassButton::smallRoundShape;
        power.applySkin (skin);
        power.setSize (r (62, s), r (62, s));
        zoomed (power, "power");

        ToggleButton_Brimvolde tick ("CH TOOLS");
        tick.setToggleState (true, juce::dontSendNotification);
        tick.setSize (r (130, s), r (42, s));
        zoomed (tick, "tick");

        Label_Brimvolde editable ("-18.0");
        editable.setSize (r (90, s), r (30, s));
        zoomed (editable, "editable label");
        // Closes the row for this skin and look pair.
        sheet.newRow();
    }
    context.write ("widgets/zoom", sheet);
}
