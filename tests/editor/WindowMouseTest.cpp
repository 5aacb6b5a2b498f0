// The window as the user's mouse and keys reach it through its own window on
// the screen: the middle of every control takes the mouse, a drag cut short by
// the window's closing still ends its gesture, Return after a click that hit
// no working control opens nothing, and a display value a state stored out of
// range draws exactly as the value the processor uses.

#include "OnScreenFixture.h"

#include "gui/editor/Editor.h"
#include "gui/editor/FiltersComponent.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace
{
    [[maybe_unused]] auto* const mouseScreen = ::testing::AddGlobalTestEnvironment (new ScreenForSuites ({ "WindowMouseTest" }));

    /** Every timer under the component once, as their ticks would. */
    void runTimersOnce (juce::Component& component)
    {
        forEachIn (component, [] (juce::Component& c)
        {
            if (auto* timer = dynamic_cast<juce::Timer*> (&c))
                timer->timerCallback();
        });
    }

    /** The window as a user sees it: every tick, poll and queued message run. */
    void settle (Editor& editor)
    {
        for (int i = 0; i < 3; ++i)
            runTimersOnce (editor);   // the editor's state check runs on every third tick
        PolledBinding::pollAll();
        runPendingMessages();
        runTimersOnce (editor);
        runPendingMessages();
    }

    /** The editor in a top-level window of its own, handed the mouse and the
        keys by its window as the X server's events would be. */
    struct OnScreenWindow
    {
        explicit OnScreenWindow (Processor& p) : editor (std::make_unique<Editor> (p))
        {
            editor->addToDesktop (0);
            editor->setVisible (true);
            settle (*editor);
            mouse ({ 0, 0 }, {});   // no button left down by an earlier window
        }

        juce::ComponentPeer& peer() { return *editor->getPeer(); }

        void mouse (juce::Point<int> at, juce::ModifierKeys buttons)
        {
            peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), buttons,
                                     juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                     juce::Time::currentTimeMillis());
        }

        void click (juce::Point<int> at)
        {
            mouse (at, {});
            mouse (at, juce::ModifierKeys::leftButtonModifier);
            mouse (at, {});
            runPendingMessages();
        }

        juce::Point<int> middleOf (juce::Component& c) const
        {
            return editor->getLocalPoint (&c, c.getLocalBounds().getCentre());
        }

        /** Waits for the X server to map the window and give it the keyboard,
            and for JUCE to count the process as the foreground one (a menu
            opened wrongly then stays up to be seen). */
        bool takeKeyboard() { return FocusedWindow::takeFocus (*editor); }

        std::unique_ptr<Editor> editor;
    };

    bool isControl (juce::Component& c)
    {
        if (auto* label = dynamic_cast<juce::Label*> (&c))
            return label->isEditable();
        return dynamic_cast<juce::Button*> (&c) != nullptr || dynamic_cast<juce::ComboBox*> (&c) != nullptr
               || dynamic_cast<juce::Slider*> (&c) != nullptr;
    }

    /** Parts drawn as controls under another control that takes their clicks
        by design: the face's two glass buttons and the read-outs' texts (the
        row over the face has click areas there), the frames behind the preset
        name and the reference bar (empty lists), and the in-place lamp (the
        IN PLACE button over it works the same switch). */
    bool drawsUnderAnother (juce::Component& c)
    {
        for (auto* parent = c.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
            if (dynamic_cast<VuComponent*> (parent) != nullptr || dynamic_cast<MeterReadoutLabelComponent*> (parent) != nullptr)
                return true;
        if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
            return box->getNumItems() == 0;
        if (auto* section = dynamic_cast<MonitorSectionComponent*> (c.getParentComponent()))
            return &c == &section->getInPlaceLamp();
        return false;
    }

    juce::String describe (const juce::Component* c)
    {
        if (c == nullptr)
            return "nothing";
        juce::String text = typeid (*c).name();
        if (c->getName().isNotEmpty())
            text << " \"" << c->getName() << "\"";
        if (auto* tip = dynamic_cast<juce::SettableTooltipClient*> (const_cast<juce::Component*> (c)); tip != nullptr && tip->getTooltip().isNotEmpty())
            text << " (" << tip->getTooltip().substring (0, 40) << ")";
        if (c->getParentComponent() != nullptr)
            text << " in " << typeid (*c->getParentComponent()).name();
        return text;
    }

    struct WindowMouseTest : OnScreenFixture
    {
        void sectionsOn (bool on)
        {
            for (auto slot : { BoolParam::FilterOn, BoolParam::DynEqOn, BoolParam::MonoMakerOn })
                automate (*p().boolParams[(size_t) slot], on ? 1.0f : 0.0f);
        }

        int count (const juce::StringArray& heard, const juce::String& line)
        {
            int n = 0;
            for (auto& h : heard)
                n += h == line ? 1 : 0;
            return n;
        }
    };
}

TEST_F (WindowMouseTest, TheMiddleOfEveryVisibleControlTakesTheMouse)
{
    struct View
    {
        const char* name;
        std::function<void (WindowMouseTest&)> choose;
    };
    const auto view = [] (bool dual, bool metersOnly) { return [dual, metersOnly] (WindowMouseTest& t)
    {
        t.set (Setting::ShowDualMeters, dual);
        t.set (Setting::ShowMetersOnly, metersOnly);
    }; };
    const View views[] = {
        { "dual", view (true, false) },
        { "dual mid/side", [&] (WindowMouseTest& t) { view (true, false) (t); t.p().displayDuo = 1; } },
        { "single", view (false, false) },
        { "single RMS", [&] (WindowMouseTest& t) { view (false, false) (t); t.p().meterType = MeterType::rms; } },
        { "mono", [&] (WindowMouseTest& t) { view (false, false) (t); t.set (Setting::ForceMono, true); } },
        { "meters only dual", view (true, true) },
        { "meters only single", view (false, true) },
    };

    for (const int size : { 0, 5 })
    {
        for (const auto& v : views)
        {
            SCOPED_TRACE (juce::String (v.name) + " at GUI size " + juce::String (size));
            processor = std::make_unique<Processor>();
            set (Setting::ShowPanel, true);
            set (Setting::ShowChannelTools, true);
            set (Setting::ShowMeterValues, true);
            set (Setting::ShowHoldNeedle, true);
            set (Setting::ShowInstanceLabel, true);
            sectionsOn (true);
            p().guiSize = size;
            v.choose (*this);

            OnScreenWindow window (p());
            auto& editor = *window.editor;
            const auto& mouseSource = juce::Desktop::getInstance().getMainMouseSource();
            int checked = 0;

            forEachIn (editor, [&] (juce::Component& c)
            {
                if (! isControl (c) || drawsUnderAnother (c) || ! c.isShowing() || c.getLocalBounds().isEmpty())
                    return;
                const auto middle = window.middleOf (c);
                if (! editor.getLocalBounds().contains (middle))
                    return;

                window.mouse (middle, {});
                auto* under = mouseSource.getComponentUnderMouse();
                EXPECT_TRUE (under == &c || c.isParentOf (under))
                    << describe (&c) << " at " << middle.toString() << " gives the mouse to " << describe (under);
                ++checked;
            });
            EXPECT_GT (checked, 10);
        }
    }
}

TEST_F (WindowMouseTest, AKnobDraggedWhileTheWindowClosesEndsItsGesture)
{
    struct Knob
    {
        const char* parameter;
        FilmstripSliderComposed_Param& (*find) (MainComponent&);
    };
    const Knob knobs[] = {
        { "FilterHPF", [] (MainComponent& m) -> FilmstripSliderComposed_Param& { return m.getPanel().getFilters().getLeftKnob().getKnob(); } },
        { "TrimL", [] (MainComponent& m) -> FilmstripSliderComposed_Param& { return m.getTrim (MainComponent::trimLeft).getKnob(); } },
    };

    set (Setting::ShowPanel, true);
    set (Setting::ShowDualMeters, true);
    sectionsOn (true);

    for (const auto& knob : knobs)
    {
        SCOPED_TRACE (knob.parameter);
        OnScreenWindow window (p());
        HostEars host (p());
        const auto at = window.middleOf (knob.find (window.editor->getMainComponent()));

        window.mouse (at, {});
        for (int step = 0; step < 5; ++step)
            window.mouse (at - juce::Point<int> (0, 8 * step), juce::ModifierKeys::leftButtonModifier);
        ASSERT_EQ (count (host.heard, juce::String ("begin ") + knob.parameter), 1) << host.heard.joinIntoString ("\n");
        ASSERT_GT (host.heard.size(), 1) << "the drag moved the knob";

        // The host closes the window with the button still held.
        window.editor = nullptr;
        runPendingMessages();

        EXPECT_EQ (count (host.heard, juce::String ("end ") + knob.parameter), 1) << host.heard.joinIntoString ("\n");
        EXPECT_EQ (host.heard[host.heard.size() - 1], juce::String ("end ") + knob.parameter);
    }
}

TEST_F (WindowMouseTest, ReturnAfterAClickOnAGreyedOutControlOrTheMeterOpensNothing)
{
    set (Setting::ShowPanel, true);
    set (Setting::ShowDualMeters, true);
    sectionsOn (false);
    OnScreenWindow window (p());
    ASSERT_TRUE (window.takeKeyboard());
    auto& main = window.editor->getMainComponent();

    const std::pair<const char*, juce::Component*> targets[] = {
        { "greyed-out HPF knob", &main.getPanel().getFilters().getLeftKnob().getKnob() },
        { "greyed-out slope selector", &main.getPanel().getFilters().getHpfSlope().getComboBox() },
        { "meter face", const_cast<VuComponent*> (&window.editor->face (0)) },
    };
    for (const auto& [what, target] : targets)
    {
        SCOPED_TRACE (what);
        if (target != &window.editor->face (0))
        {
            ASSERT_FALSE (target->isEnabled());
        }
        window.click (window.middleOf (*target));
        ASSERT_TRUE (window.peer().isFocused());

        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        EXPECT_TRUE (focused == nullptr || (dynamic_cast<juce::Button*> (focused) == nullptr && dynamic_cast<juce::ComboBox*> (focused) == nullptr))
            << "the keys go to " << describe (focused);

        window.peer().handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        runPendingMessages();
        EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus()) << "a menu opened";
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
        runPendingMessages();
    }
}

TEST_F (WindowMouseTest, AMeterTypeOrSkinOutOfRangeDrawsAsTheValueInUse)
{
    struct Case
    {
        const char* field;
        std::atomic<int> Processor::*member;
        int stored, used;
    };
    const Case cases[] = {
        { "MeterType", &Processor::meterType, 99, MeterType::rms },
        { "MeterType", &Processor::meterType, -5, MeterType::vu },
        { "Skin", &Processor::skin, -5, 0 },
        { "Skin", &Processor::skin, 99, 7 },
    };

    for (const bool metersOnly : { false, true })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.field) + " " + juce::String (c.stored) + (metersOnly ? ", meters only" : ""));
            set (Setting::ShowPanel, true);
            set (Setting::ShowDualMeters, true);
            set (Setting::ShowMetersOnly, metersOnly);

            const auto picture = [&] (int value, int& typeShown, int& skinShown)
            {
                // A state or preset stores the number it carries as it is.
                (p().*c.member) = value;
                Editor editor (p());
                settle (editor);
                auto& main = editor.getMainComponent();
                auto& strip = main.getMetersOnlyControls();
                typeShown = metersOnly ? strip.getTypeSelector().getSelectedItemIndex() : main.getTypeSelector().getComboBox().getSelectedItemIndex();
                skinShown = metersOnly ? strip.getSkinSelector().getSelectedItemIndex() : main.getSkinSelector().getComboBox().getSelectedItemIndex();
                return editor.createComponentSnapshot (editor.getLocalBounds());
            };

            int typeStored = -1, skinStored = -1, typeUsed = -1, skinUsed = -1;
            const auto stored = picture (c.stored, typeStored, skinStored);
            const auto used = picture (c.used, typeUsed, skinUsed);
            EXPECT_EQ (typeStored, p().meterTypeIndex());
            EXPECT_EQ (skinStored, p().skinIndex());
            EXPECT_EQ (typeStored, typeUsed);
            EXPECT_EQ (skinStored, skinUsed);

            ASSERT_EQ (stored.getBounds(), used.getBounds());
            int differing = 0;
            for (int y = 0; y < stored.getHeight(); ++y)
                for (int x = 0; x < stored.getWidth(); ++x)
                    differing += stored.getPixelAt (x, y) != used.getPixelAt (x, y) ? 1 : 0;
            EXPECT_EQ (differing, 0);

            (p().*c.member) = 0;
        }
    }
}

TEST_F (WindowMouseTest, AKnobGreyedOutByTheHostMidDragStopsWritingAtOnce)
{
    set (Setting::ShowPanel, true);
    set (Setting::ShowDualMeters, true);
    sectionsOn (true);
    OnScreenWindow window (p());
    HostEars host (p());
    auto& frequency = *p().floatParams[(size_t) FloatParam::FilterHPF];
    const auto at = window.middleOf (window.editor->getMainComponent().getPanel().getFilters().getLeftKnob().getKnob());

    window.mouse (at, {});
    window.mouse (at, juce::ModifierKeys::leftButtonModifier);
    window.mouse (at - juce::Point<int> (0, 10), juce::ModifierKeys::leftButtonModifier);
    ASSERT_EQ (count (host.heard, "begin FilterHPF"), 1) << host.heard.joinIntoString ("\n");
    ASSERT_GT (host.heard.size(), 1) << "the drag moved the knob";

    // The host switches the filters off, then on again, before any poll of
    // the window has run; the same drag goes on all the while.
    host.heard.clear();
    const auto valueWhenGreyed = frequency.get();
    automate (*p().boolParams[(size_t) BoolParam::FilterOn], 0.0f);
    for (int step = 2; step < 6; ++step)
        window.mouse (at - juce::Point<int> (0, 10 * step), juce::ModifierKeys::leftButtonModifier);
    automate (*p().boolParams[(size_t) BoolParam::FilterOn], 1.0f);
    for (int step = 6; step < 8; ++step)
        window.mouse (at - juce::Point<int> (0, 10 * step), juce::ModifierKeys::leftButtonModifier);
    window.mouse (at - juce::Point<int> (0, 70), {});

    EXPECT_EQ (host.heard.joinIntoString ("\n"), "end FilterHPF");
    EXPECT_EQ (frequency.get(), valueWhenGreyed);
}
