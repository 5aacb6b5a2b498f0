// A greyed-out control is inert: whatever the user does to it with the mouse,
// the wheel, the keys or a text typed before it was greyed out, nothing
// reaches the host or the processor, no menu opens and it shows what it did.

#include "OnScreenFixture.h"

#include "gui/editor/Editor.h"
#include "gui/widgets/ArrowButtons.h"
#include "gui/widgets/BoundSlider.h"
#include "gui/widgets/FilmstripSliderComposed_Param.h"
#include "gui/widgets/GlassButton.h"
#include "gui/widgets/RadioButton_Int.h"
#include "gui/widgets/SuperComboBoxes.h"
#include "gui/widgets/SuperKnobComposed_Param.h"
#include "gui/widgets/TextButtons.h"
#include "gui/widgets/ToggleButtons.h"

#include <gtest/gtest.h>

namespace
{
    // A menu is a desktop window: without a screen, a control that wrongly
    // opened one would not show it.
    [[maybe_unused]] auto* const controlScreen = ::testing::AddGlobalTestEnvironment (new ScreenForSuites ({ "DisabledControlTest" }));

    /** Every value a user edit could reach: host parameters, settings, the
        display fields and the instance label. */
    juce::StringArray processorValues (Processor& p)
    {
        juce::StringArray values;
        for (auto* parameter : p.getParameters())
            values.add (parameter->getName (64) + " " + juce::String (parameter->getValue()));
        for (auto& setting : p.settings)
            values.add (setting->getName (64) + " " + juce::String (setting->getRealValue()));
        for (auto* field : { &p.skin, &p.guiSize, &p.displaySolo, &p.displayDuo, &p.weighting, &p.meterType })
            values.add (juce::String (field->load()));
        values.add (p.getInstanceLabel());
        return values;
    }

    /** What the controls under root show, and whether a combo box's menu is up. */
    juce::StringArray shown (juce::Component& root)
    {
        juce::StringArray state;
        forEachIn (root, [&] (juce::Component& c)
        {
            if (auto* slider = dynamic_cast<juce::Slider*> (&c))
                state.add ("slider " + juce::String (slider->getValue()));
            else if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
                state.add ("combo " + juce::String (box->getSelectedItemIndex()) + (box->isPopupActive() ? " menu" : ""));
            else if (auto* button = dynamic_cast<juce::Button*> (&c))
                state.add ("button " + juce::String ((int) button->getToggleState()));
            else if (auto* label = dynamic_cast<juce::Label*> (&c))
                state.add ("label " + label->getText());
        });
        return state;
    }

    juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> at, juce::Point<float> downAt,
                              juce::ModifierKeys mods, int clicks)
    {
        const auto time = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, time, downAt, time, clicks, at != downAt);
    }

    /** Every mouse, wheel and key event a user can make on one component,
        delivered to its handlers as JUCE delivers them: to a disabled
        component as much as to an enabled one. */
    void useEveryWay (juce::Component& c)
    {
        using Mods = juce::ModifierKeys;
        const juce::Point<float> centre ((float) c.getWidth() * 0.5f, (float) c.getHeight() * 0.5f);

        const auto press = [&] (Mods mods, int clicks, juce::Point<float> releaseAt)
        {
            c.mouseDown (mouseAt (c, centre, centre, mods, clicks));
            if (releaseAt != centre)
                c.mouseDrag (mouseAt (c, releaseAt, centre, mods, clicks));
            if (clicks == 2)
                c.mouseDoubleClick (mouseAt (c, centre, centre, mods, clicks));
            c.mouseUp (mouseAt (c, releaseAt, centre, mods, clicks));
        };

        for (const int button : { (int) Mods::leftButtonModifier, (int) Mods::rightButtonModifier })
        {
            for (const int held : { 0, (int) Mods::altModifier, (int) Mods::shiftModifier, (int) Mods::commandModifier })
            {
                const Mods mods (button | held);
                press (mods, 1, centre);                                           // click
                press (mods, 1, centre);
                press (mods, 2, centre);                                           // and its double click
                press (mods, 1, centre + juce::Point<float> (30.0f, -60.0f));      // drag
            }
        }

        for (const int held : { 0, (int) Mods::shiftModifier })
        {
            for (const float delta : { 0.5f, -0.5f })
            {
                juce::MouseWheelDetails wheel {};
                wheel.deltaY = delta;
                c.mouseWheelMove (mouseAt (c, centre, centre, Mods (held), 1), wheel);
                wheel.deltaY = 0.0f;
                wheel.deltaX = delta;
                c.mouseWheelMove (mouseAt (c, centre, centre, Mods (held), 1), wheel);
            }
        }

        for (const int key : { juce::KeyPress::upKey, juce::KeyPress::downKey, juce::KeyPress::leftKey,
                               juce::KeyPress::rightKey, juce::KeyPress::pageUpKey, juce::KeyPress::pageDownKey,
                               juce::KeyPress::homeKey, juce::KeyPress::endKey, juce::KeyPress::returnKey,
                               juce::KeyPress::spaceKey, (int) '5' })
            c.keyPressed (juce::KeyPress (key));

        if (auto* button = dynamic_cast<juce::Button*> (&c))
            button->triggerClick();   // also what a screen reader's press does

        // What a menu choice or a right-click step sends.
        if (auto* box = dynamic_cast<juce::ComboBox*> (&c); box != nullptr && box->getNumItems() > 1)
            box->setSelectedItemIndex ((box->getSelectedItemIndex() + 1) % box->getNumItems(), juce::sendNotificationAsync);
    }

    /** Opens the editor of every editable label under root and types a
        number into it; the commit comes after the controls are greyed out. */
    juce::Array<juce::Component::SafePointer<juce::Label>> startTyping (juce::Component& root)
    {
        juce::Array<juce::Component::SafePointer<juce::Label>> typing;
        forEachIn (root, [&] (juce::Component& c)
        {
            if (auto* label = dynamic_cast<juce::Label*> (&c); label != nullptr && label->isEditable() && c.isEnabled())
            {
                label->showEditor();
                if (auto* editor = label->getCurrentTextEditor())
                {
                    editor->setText ("7,5", false);
                    typing.add (label);
                }
            }
        });
        return typing;
    }

    /** The commit a label makes when the focus leaves it, as it does when its
        control is greyed out. */
    void commitTyping (const juce::Array<juce::Component::SafePointer<juce::Label>>& typing)
    {
        for (const auto& label : typing)
            if (label != nullptr)
                label->hideEditor (false);
    }

    struct DisabledControlTest : OnScreenFixture
    {
        /** Uses every way on every component under each root, lets the
            asynchronous notifications run, then expects nothing written or
            changed on screen. */
        void expectInert (const juce::Array<juce::Component*>& roots,
                          const juce::Array<juce::Component::SafePointer<juce::Label>>& typing)
        {
            // A menu that a control wrongly opened would stay up to be seen.
            ASSERT_TRUE (takeForeground()) << "no window of the process got the keyboard focus";
            PolledBinding::pollAll();
            runPendingMessages();

            const auto valuesBefore = processorValues (p());
            juce::StringArray shownBefore;
            for (auto* root : roots)
                shownBefore.addArray (shown (*root));

            HostEars host (p());
            for (const auto& label : typing)
                ASSERT_TRUE (label != nullptr && label->isBeingEdited());
            commitTyping (typing);
            for (auto* root : roots)
            {
                ASSERT_FALSE (root->isEnabled()) << root->getName();
                forEachIn (*root, useEveryWay);
            }
            runPendingMessages();

            EXPECT_EQ (host.heard.joinIntoString ("\n"), "");
            EXPECT_EQ (processorValues (p()).joinIntoString ("\n"), valuesBefore.joinIntoString ("\n"));
            juce::StringArray shownAfter;
            for (auto* root : roots)
                shownAfter.addArray (shown (*root));
            EXPECT_EQ (shownAfter.joinIntoString ("\n"), shownBefore.joinIntoString ("\n"));
            EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus()) << "a menu opened";
            EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
        }

        void automate (juce::AudioProcessorParameter& parameter, bool on) { parameter.setValue (on ? 1.0f : 0.0f); }
    };
}

TEST_F (DisabledControlTest, SwitchedOffSectionsAndTheLinkedRightTrimWriteNothing)
{
    auto& bools = p().boolParams;
    for (auto slot : { BoolParam::FilterOn, BoolParam::DynEqOn, BoolParam::MonoMakerOn })
        automate (*bools[(size_t) slot], true);
    // Values away from the reset targets, so a reset would show.
    for (auto slot : { FloatParam::TrimL, FloatParam::TrimR, FloatParam::FilterHPF, FloatParam::DynEqFreq })
        *p().floatParams[(size_t) slot] = p().floatParams[(size_t) slot]->range.convertFrom0to1 (0.7f);

    auto editor = std::make_unique<Editor> (p());
    auto& main = editor->getMainComponent();
    auto& panel = main.getPanel();
    const juce::Array<juce::Component*> sections { &panel.getFilters(), &panel.getDynEq(), &panel.getMonoMaker() };
    auto& rightTrim = main.getTrim (MainComponent::trimRight);

    juce::Array<juce::Component*> greyedOut;
    for (auto* section : sections)
        greyedOut.addArray (static_cast<ChannelToolSection*> (section)->getDependents());
    greyedOut.add (&rightTrim);

    PolledBinding::pollAll();   // the value labels show their values: a later poll leaves the typing alone
    auto typing = startTyping (rightTrim);
    for (auto* section : sections)
        typing.addArray (startTyping (*section));
    ASSERT_FALSE (typing.isEmpty());

    // The host switches the sections off and Link on; the window follows at its polls.
    for (auto slot : { BoolParam::FilterOn, BoolParam::DynEqOn, BoolParam::MonoMakerOn })
        automate (*bools[(size_t) slot], false);
    automate (*bools[(size_t) BoolParam::Link], true);
    *p().floatParams[(size_t) FloatParam::TrimR] = p().floatParams[(size_t) FloatParam::TrimL]->get();
    PolledBinding::pollAll();
    for (auto* section : sections)
        static_cast<ChannelToolSection*> (section)->timerCallback();
    main.timerCallback();

    // The controls the faults were found on are among them.
    for (auto* control : { (juce::Component*) &panel.getFilters().getLeftKnob(), (juce::Component*) &panel.getFilters().getHpfSlope(),
                           (juce::Component*) &panel.getDynEq().getTypeSelector(), (juce::Component*) &rightTrim })
        EXPECT_FALSE (control->isEnabled());

    expectInert (greyedOut, typing);
}

TEST_F (DisabledControlTest, EveryKindOfBoundControlWritesNothingWhileItOrItsParentIsDisabled)
{
    auto& pr = p();
    auto trimL = [&]() -> juce::AudioParameterFloat& { return *pr.floatParams[(size_t) FloatParam::TrimL]; };
    auto setting = [&] (Setting::Id id) -> cParam& { return *pr.settings[(size_t) id]; };
    *pr.floatParams[(size_t) FloatParam::TrimL] = 3.0f;   // away from its reset value
    pr.setInstanceLabel ("desk 1");

    for (const bool parentDisabled : { true, false })
    {
        SCOPED_TRACE (parentDisabled ? "parent disabled" : "control itself disabled");
        juce::Component parent;
        parent.setBounds (0, 0, 400, 400);

        std::vector<std::unique_ptr<juce::Component>> controls;
        const auto add = [&] (juce::Component* c) -> juce::Component&
        {
            controls.emplace_back (c);
            c->setBounds (10, 10, 175, 189);
            parent.addAndMakeVisible (c);
            return *c;
        };

        add (new SuperKnobComposed_Param (trimL(), pr.knobResetValues[FloatParam::TrimL]));
        add (new FilmstripSliderComposed_Param (trimL(), pr.knobResetValues[FloatParam::TrimL]));
        auto& bar = dynamic_cast<BoundSlider<juce::Slider>&> (add (new BoundSlider<juce::Slider> (
            Binding::toSetting (setting (Setting::CalVU), true), juce::Slider::LinearBar, juce::Slider::TextBoxLeft)));
        bar.setRange (-24.0, 0.0, 0.5);
        auto& monitor = dynamic_cast<SuperComboBox_Param&> (add (new SuperComboBox_Param (*pr.choiceParams[ChoiceParam::Monitor], false, false)));
        monitor.getComboBox().addItemList (pr.choiceParams[ChoiceParam::Monitor]->choices, 1);
        auto& skin = dynamic_cast<SuperComboBox_Int&> (add (new SuperComboBox_Int (pr.skin, false)));
        skin.getComboBox().addItemList ({ "creme", "blue", "woody", "neon" }, 1);
        add (new TextButton_Param (*pr.boolParams[BoolParam::MuteL]));
        add (new GlassButton_Param (*pr.boolParams[BoolParam::PolarityL]));
        add (new ToggleButton_Param ("hold", setting (Setting::ShowHoldNeedle), true));
        add (new ArrowButton_Param (0.0f, setting (Setting::ShowDualMeters), false));
        add (new RadioButton_Int (pr.displaySolo, 3, "SOLO", { "L", "R", "L+R" }));
        add (new Label_Instance (Binding::toText ([&pr] { return pr.getInstanceLabel(); },
                                                  [&pr] (const juce::String& text) { pr.setInstanceLabel (text); })));
        PolledBinding::pollAll();

        const auto typing = startTyping (parent);
        ASSERT_GE (typing.size(), 3);   // the knob's value, the bar's text box, the instance label

        if (parentDisabled)
            parent.setEnabled (false);
        else
            for (auto& c : controls)
                c->setEnabled (false);

        juce::Array<juce::Component*> roots;
        if (parentDisabled)
            roots.add (&parent);
        else
            for (auto& c : controls)
                roots.add (c.get());

        expectInert (roots, typing);
    }
}
