// The processor makes its window here, so that the processor's own sources
// never include the window's headers.

#include "gui/editor/Editor.h"
#include "processor/Processor.h"

juce::AudioProcessorEditor* Processor::createEditor()
{
    return new Editor (*this);
}
