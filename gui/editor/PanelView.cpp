/*
 * Derives the panel layout from the processor's mono flag and two settings, each counted as on
 * when its real value exceeds 0.5.
 */
#include "gui/editor/PanelView.h"

#include "processor/Processor.h"

PanelView PanelView::read (const Processor& processor) noexcept
{
    const auto on = [&processor] (Setting::Id id) { return processor.settings[(size_t) id]->getRealValue() > 0.5f; };

    PanelView view;
    view.monoView = processor.isMono.load (std::memory_order_relaxed) || on (Setting::ForceMono);
    view.layout = on (Setting::ShowDualMeters) ? dual : (view.monoView ? mono : single);
    return view;
}
