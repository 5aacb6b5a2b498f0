#pragma once

#include "gui/widgets/BoundToggle.h"

/** A triangle button. direction is in turns: 0 points right, 0.25 down, 0.5
    left, 0.75 up; while on it points the other way unless flipWhenOn is off.
    Filled in the button's label text colour. */
class ArrowButton_Brimvolde : public juce::Button
{
public:
    ArrowButton_Brimvolde (float direction, const juce::String& name = {});
    ~ArrowButton_Brimvolde() override;

    /** The direction drawn now, in turns (flipped while on). */
    float shownDirection() const noexcept;

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    bool drawShadow = false;
    bool flipWhenOn = true;
    float direction;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrowButton_Brimvolde)
};

/** An arrow bound to an on/off setting, named after it. */
class ArrowButton_Param : public BoundToggle<ArrowButton_Brimvolde>
{
public:
    ArrowButton_Param (float direction, cParam& setting, bool plainSet);
    ~ArrowButton_Param() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrowButton_Param)
};
