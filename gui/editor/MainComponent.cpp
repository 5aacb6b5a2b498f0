#include "gui/editor/MainComponent.h"

#include "gui/widgets/SkinColours.h"
#include "processor/Processor.h"

MainComponent::MainComponent (Processor& p, const float* scale)
    : processor (p), guiScale (scale), background (p, scale)
{
    setInterceptsMouseClicks (false, true);
    background.setInterceptsMouseClicks (false, false);
    background.setBufferedToImage (true);
    addAndMakeVisible (background);
    cachedBackgroundKey = backgroundKey();
    setSkin (processor.skinIndex());
    startTimer (100);
}

MainComponent::~MainComponent()
{
    setLookAndFeel (nullptr);
}

void MainComponent::resized()
{
    background.setBounds (getLocalBounds());
    background.repaint();
}

void MainComponent::setSkin (int skin)
{
    if (look == nullptr || look->getSkin() != Skin::clamp (skin))
    {
        auto next = makeSkinLook (skin);
        setLookAndFeel (next.get());
        look = std::move (next);
    }
    background.repaint();
}

int MainComponent::backgroundKey() const noexcept
{
    const auto on = [this] (Setting::Id id) { return processor.settings[(size_t) id]->getRealValue() > 0.5f ? 1 : 0; };
    return processor.skinIndex() | on (Setting::ShowDualMeters) << 3 | on (Setting::ShowMetersOnly) << 4
           | on (Setting::HideAll) << 5;
}

void MainComponent::timerCallback()
{
    if (const auto key = backgroundKey(); key != cachedBackgroundKey)
    {
        cachedBackgroundKey = key;
        setSkin (processor.skinIndex());
    }
}
