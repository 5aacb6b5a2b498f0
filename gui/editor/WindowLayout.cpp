/*
 * Turns per-view tables of base pixels into the window's size and the meters' rectangles at a
 * given scale. A view is regular, meters only, or meters only with HideAll, and each has single
 * and dual widths. windowSize adds the panel's height when shown and the instance label's height,
 * while meterPlaces scales each part's base rectangle for both channels and subtracts the view's
 * shift.
 */
#include "gui/editor/WindowLayout.h"

#include "gui/widgets/PixelScale.h"

namespace WindowLayout
{
    namespace
    {
        using PixelScale::scaled;

        enum ViewKind { regular, metersOnly, metersOnlyHideAll };

        /** Base pixels of one view. */
        struct ViewTable
        {
            int width[2];         // single, dual
            int height;
            int panelHeight[2];   // added by ShowPanel: single, dual
            int shiftX, shiftY;   // how far the view moves the meters up and left
        };

        // Regular, dual, with panel at scale 1: 1312 wide and 654 + 279 = 933 high, plus 40 with
        // the instance label.
        constexpr std::array<ViewTable, 3> views { {
            { { 682, 1312 }, 654, { 232, 279 }, 0, 0 },
            { { 619, 1248 }, 408, { 0, 0 }, 32, 53 },
            { { 619, 1248 }, 325, { 0, 0 }, 32, 106 },
        } };

        constexpr int instanceLabelHeight = 40;

        const ViewTable& tableOf (const WindowView& v) noexcept
        {
            // hideAll is looked at only in the meters-only view; the regular view ignores it.
            return views[(size_t) (! v.metersOnly ? regular : v.hideAll ? metersOnlyHideAll : metersOnly)];
        }

        /** A part's base rectangle; x is written as a sum of terms in the
            place tables, each term scaled by itself. */
        struct BaseRect
        {
            // Channel 1's needle, for example, starts at 113 + 624 = 737 base pixels before the
            // shift.
            int x, xMore, y, width[2], height;   // width: single, dual
        };

        constexpr std::array<BaseRect, 2> faceRects { { { 50, 0, 118, { 594, 594 }, 296 }, { 674, 0, 118, { 594, 594 }, 296 } } };
        constexpr std::array<BaseRect, 2> needleRects { { { 113, 0, 192, { 460, 460 }, 229 }, { 113, 624, 192, { 460, 460 }, 229 } } };
        constexpr std::array<BaseRect, 2> overlayRects { { { 52, 0, 128, { 578, 584 }, 287 }, { 625, 52, 128, { 578, 584 }, 287 } } };
        // A bar meter is its face's rectangle moved right and down by these offsets, same size.
        constexpr int barMeterOffsetX = 33, barMeterOffsetY = 30;

        juce::Rectangle<int> place (const BaseRect& r, juce::Point<int> shift, bool dual, float s) noexcept
        {
            // Meters-only view, channel 0 face at scale 1: x 50 - 32 = 18, y 118 - 53 = 65, size
            // 594 by 296.
            return { scaled (r.x, s) + scaled (r.xMore, s) - shift.x, scaled (r.y, s) - shift.y,
                     scaled (r.width[dual ? 1 : 0], s), scaled (r.height, s) };
        }
    }

    juce::Point<int> windowSize (const WindowView& view, float scale) noexcept
    {
        const auto& t = tableOf (view);
        const auto d = view.dual ? 1 : 0;
        const auto height = t.height + (view.panel ? t.panelHeight[d] : 0);
        return { scaled (t.width[d], scale),
                 scaled (height, scale) + (view.instanceLabel ? scaled (instanceLabelHeight, scale) : 0) };
    }

    juce::Point<int> viewShift (const WindowView& view, float scale) noexcept
    {
        const auto& t = tableOf (view);
        return { scaled (t.shiftX, scale), scaled (t.shiftY, scale) };
    }

    MeterPlaces meterPlaces (const WindowView& view, float scale) noexcept
    {
        const auto shift = viewShift (view, scale);
        MeterPlaces p;

        // Both channels are placed even in a single view.
        for (size_t c = 0; c < 2; ++c)
        {
            p.faces[c] = place (faceRects[c], shift, view.dual, scale);
            p.barMeters[c] = p.faces[c].withPosition (p.faces[c].getX() + scaled (barMeterOffsetX, scale),
                                                      p.faces[c].getY() + scaled (barMeterOffsetY, scale));
            p.needles[c] = place (needleRects[c], shift, view.dual, scale);
            p.overlays[c] = place (overlayRects[c], shift, view.dual, scale);
        }

        return p;
    }
}
