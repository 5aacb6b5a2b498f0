/*
 * Keeps one shared timer that polls every live PolledBinding and builds the BoundValue read and
 * write closures for each kind of bound value. A PolledBinding's constructor creates the timer on
 * first need and registers with it. Its destructor unregisters and deletes the timer when the last
 * binding goes. Each Binding function captures a raw pointer to its parameter, setting or field,
 * so that object must outlive every widget holding the BoundValue.
 */
#include "gui/widgets/WidgetBinding.h"

#include "processor/SettingParam.h"

namespace
{
    /** The one timer behind all bound widgets. It exists while at least one
        bound widget does, so no timer outlives the last editor. */
    class SharedPoll final : private juce::Timer
    {
    public:
        // Polling starts as soon as the first binding exists.
        SharedPoll() { startTimer (PolledBinding::pollIntervalMs); }
        ~SharedPoll() override { stopTimer(); }

        void add (PolledBinding* binding) { bindings.add (binding); }
        void remove (PolledBinding* binding) { bindings.removeFirstMatchingValue (binding); }
        bool isEmpty() const noexcept { return bindings.isEmpty(); }
        int size() const noexcept { return bindings.size(); }

        void pollNow()
        {
            // A copy, so a widget made or deleted by an owner during the round
            // neither shifts the walk nor is called after it has gone.
            const auto round = bindings;
            // Bindings added during the round wait for the next round, and ones removed meanwhile
            // are skipped by the contains check.
            for (auto* binding : round)
                if (bindings.contains (binding))
                    binding->syncFromBound();
        }

    private:
        void timerCallback() override { pollNow(); }

        juce::Array<PolledBinding*> bindings;
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharedPoll)
    };

    std::unique_ptr<SharedPoll>& sharedPoll()
    {
        // Created and reset on the message thread only, as the asserts in PolledBinding require.
        static std::unique_ptr<SharedPoll> poll;
        return poll;
    }
}

PolledBinding::PolledBinding (juce::Component* w) : widget (*w)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& poll = sharedPoll();
    // The first bound widget creates the timer.
    if (poll == nullptr)
        poll = std::make_unique<SharedPoll>();
    poll->add (this);
}

PolledBinding::~PolledBinding()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& poll = sharedPoll();
    if (poll == nullptr)
        return;
    poll->remove (this);
    // Deleting the last bound widget stops and deletes the timer, and the next one starts a fresh
    // timer.
    if (poll->isEmpty())
        poll.reset();
}

bool PolledBinding::editsAllowed()
{
    // With no gate set, the enabled state alone decides.
    if (widget.isEnabled() && (gate == nullptr || gate()))   // false as well when a parent is disabled
        return true;

    // A refused edit restores the shown value straight away.
    syncFromBound();
    return false;
}

void PolledBinding::pollAll()
{
    if (auto& poll = sharedPoll())
        poll->pollNow();
}

int PolledBinding::numBound()
{
    auto& poll = sharedPoll();
    // Zero while no timer exists.
    return poll != nullptr ? poll->size() : 0;
}

//==============================================================================
namespace Binding
{
    BoundValue<float> toFloat (juce::AudioParameterFloat& parameter)
    {
        auto* p = &parameter;
        return { [p] { return p->get(); },
                 [p] (float value) { *p = value; },
                 [p] { p->beginChangeGesture(); },
                 [p] { p->endChangeGesture(); } };
    }

    BoundValue<int> toChoice (juce::AudioParameterChoice& parameter)
    {
        auto* p = &parameter;
        // No gesture functions, so begin() and end() do nothing.
        return { [p] { return p->getIndex(); },
                 [p] (int index) { *p = index; },
                 {}, {} };
    }

    BoundValue<bool> toBool (juce::AudioParameterBool& parameter)
    {
        auto* p = &parameter;
        return { [p] { return p->get(); },
                 [p] (bool on)
                 {
                     const auto normalised = on ? 1.0f : 0.0f;
                     juce::AudioProcessorParameter& base = *p;   // the setter is private in the subclass
                     base.setValue (normalised);
                     // setValue does not notify anyone, so the change is announced separately with
                     // the same normalised value.
                     base.sendValueChangedMessageToListeners (normalised);
                 },
                 {}, {} };
    }

    BoundValue<bool> toSwitch (cParam& setting, bool plainSet)
    {
        auto* s = &setting;
        // Exactly 0.5 counts as off.
        return { [s] { return s->getRealValue() > 0.5f; },
                 [s, plainSet] (bool on)
                 {
                     const auto normalised = on ? 1.0f : 0.0f;
                     s->setValue (normalised);
                     if (! plainSet)
                         s->sendValueChangedMessageToListeners (normalised);
                 },
                 {}, {} };
    }

    BoundValue<float> toSetting (cParam& setting, bool plainSet)
    {
        auto* s = &setting;
        return { [s] { return s->getRealValue(); },
                 [s, plainSet] (float value)
                 {
                     // Converts real units to the setting's normalised value before storing it.
                     const auto normalised = s->normalise (value);
                     s->setValue (normalised);
                     if (! plainSet)
                         s->sendValueChangedMessageToListeners (normalised);
                 },
                 {}, {} };
    }

    BoundValue<int> toInt (std::atomic<int>& field)
    {
        auto* f = &field;
        return { [f] { return f->load (std::memory_order_relaxed); },
                 [f] (int value) { f->store (value, std::memory_order_relaxed); },
                 {}, {} };
    }

    BoundValue<juce::String> toText (std::function<juce::String()> getter,
                                     std::function<void (const juce::String&)> setter)
    {
        return { std::move (getter),
                 [set = std::move (setter)] (juce::String text) { set (text); },
                 {}, {} };
    }
}
