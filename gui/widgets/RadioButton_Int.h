#pragma once

#include "gui/widgets/GlassButton.h"
#include "gui/widgets/Labels.h"

/** A captioned row of glass buttons in one radio group, bound to a display
    field of the processor: button i is on while the field holds i, and a
    click stores the clicked button's position. A field outside the row
    leaves the row as it is. The row follows its field from the first poll. */
class RadioButton_Int : public juce::Component, public PolledBinding, private juce::Button::Listener
{
public:
    static constexpr int radioGroup = 4444;

    RadioButton_Int (std::atomic<int>& field, int count, const juce::String& captionText,
                     const juce::StringArray& buttonTexts);
    ~RadioButton_Int() override;

    /** Applies a skin (clamped) to every button. */
    void setSkin (int skinIndex);

    void resized() override;
    void syncFromBound() override;

    GlassButton& getButton (int index) { return *buttons[index]; }
    int getNumButtons() const noexcept { return buttons.size(); }
    Label_Brimvolde& getCaption() noexcept { return caption; }

    float captionHeight = 30.0f;   // in base pixels of a 105-pixel-high row

private:
    void buttonClicked (juce::Button*) override;

    BoundValue<int> bound;
    juce::OwnedArray<GlassButton> buttons;
    Label_Brimvolde caption;
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RadioButton_Int)
};
