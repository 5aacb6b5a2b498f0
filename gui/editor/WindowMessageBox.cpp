#include "gui/editor/WindowMessageBox.h"

WindowMessageBox::WindowMessageBox (juce::Component& o) : owner (o) {}

// A box deleted while it is modal still has its callback called later; the
// callback below then finds its box gone and does nothing.
WindowMessageBox::~WindowMessageBox() = default;

juce::String WindowMessageBox::withLongWordsBroken (const juce::String& message)
{
    juce::String shown;
    int run = 0;

    for (auto c : message)
    {
        run = juce::CharacterFunctions::isWhitespace (c) ? 0 : run + 1;

        if (run > maxUnbrokenLength)
        {
            shown += (juce::juce_wchar) '\n';
            run = 1;
        }

        shown += c;
    }

    return shown;
}

void WindowMessageBox::show (const juce::MessageBoxOptions& requested, Answer answer)
{
    // The box breaks lines only at spaces, so a long name or path would run
    // past its edge.
    const auto options = requested.withMessage (withLongWordsBroken (requested.getMessage()));

    if (standIn)
    {
        standIn (options, std::move (answer));
        return;
    }

    box = std::make_unique<juce::AlertWindow> (options.getTitle(), options.getMessage(), options.getIconType(), &owner);

    const int count = options.getNumButtons();

    for (int i = 0; i < count; ++i)
    {
        const auto key = i == 0 ? juce::KeyPress (juce::KeyPress::returnKey)
                                : (i == count - 1 ? juce::KeyPress (juce::KeyPress::escapeKey) : juce::KeyPress());
        box->addButton (options.getButtonText (i), i + 1, key, i == 0 && count == 1 ? juce::KeyPress (juce::KeyPress::escapeKey) : juce::KeyPress());
    }

    auto closed = [this, shown = juce::Component::SafePointer<juce::AlertWindow> (box.get()), answer = std::move (answer)] (int result)
    {
        if (shown == nullptr)
            return;

        box = nullptr;

        if (answer)
            answer (result - 1);
    };

    box->enterModalState (true, juce::ModalCallbackFunction::create (std::move (closed)), false);
}
