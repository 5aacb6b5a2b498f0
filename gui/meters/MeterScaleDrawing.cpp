/*
 * Builds the printed scale of one meter type and one colour layer as data in 800-unit scale
 * coordinates. VU, DIN, BBC, EBU and Nordic scales are fixed lists of arcs, ticks, dots and
 * labels; the RMS scale is computed from RmsScale with the given settings and split between layers
 * by the red threshold. The helpers append to a ScaleLayerDrawing and count ticks per stroke and
 * dots per layer, and drawMeterScale picks the builder.
 */
#include "MeterScaleDrawing.h"

#include "RmsScale.h"
#include "processor/dsp/Ballistics.h"

#include <cmath>

namespace
{
    using Stroke = ScaleLayerDrawing::Stroke;
    using JointStyle = juce::PathStrokeType::JointStyle;
    using EndCap = juce::PathStrokeType::EndCapStyle;

    // Thin strokes are multiples of this; nothing changes it, it names the
    // common factor of the hairlines.
    constexpr float lineWeight = 1.0f;

    // One straight tick from (x1, y1) to (x2, y2), in scale units.
    struct Tick
    {
        float x1, y1, x2, y2;
    };

    // A fixed label: text is looked up through juce::translate, and (x, y) is the top-left corner
    // of a box whose size is given per addLabels call.
    struct Label
    {
        const char* text;
        float x, y;
    };

    // Each tick starts its own sub-path, so stroking never joins neighbouring ticks with a line;
    // the counter lets tickCount report how many marks a layer prints.
    void addTicks (Stroke& stroke, std::initializer_list<Tick> ticks)
    {
        for (const auto& t : ticks)
        {
            stroke.path.startNewSubPath (t.x1, t.y1);
            stroke.path.lineTo (t.x2, t.y2);
            ++stroke.ticks;
        }
    }

    Stroke tickStroke (float thickness, EndCap cap, std::initializer_list<Tick> ticks)
    {
        Stroke s;
        s.thickness = thickness;
        s.cap = cap;
        addTicks (s, ticks);
        return s;
    }

    // Fixed scale texts go through the translation table like every printed text.
    void addLabels (ScaleLayerDrawing& d, float fontHeight, float w, float h, std::initializer_list<Label> labels)
    {
        // juce::translate returns the text unchanged when no translation exists; every label of
        // one call shares the same box size and font height.
        for (const auto& l : labels)
            d.texts.push_back ({ juce::translate (l.text), { l.x, l.y, w, h }, fontHeight });
    }

    //==============================================================================
    void vuRed (ScaleLayerDrawing& d)
    {
        // The red band is a quadratic curve from (525, 121) through the control (620, 149) to
        // (695, 232), stroked 20 units wide.
        Stroke arc;
        arc.path.startNewSubPath (525, 121);
        arc.path.quadraticTo (620, 149, 695, 232);
        arc.thickness = 20; // a solid band: the hairline weight does not apply

        // The ticks are stroked together with the band's outline, which sharpens its edge.
        Stroke marks;
        // The copied arc is counted as no tick: only the four segments added below raise
        // marks.ticks.
        marks.path = arc.path;
        marks.thickness = 3.2f * lineWeight;
        addTicks (marks, { { 547, 126, 553, 112 }, { 578, 139, 589, 120 }, { 640, 181, 657, 163 },
                           { 694, 244, 723, 224 } });

        d.strokes.push_back (std::move (arc));
        d.strokes.push_back (std::move (marks));

        addLabels (d, 32, 42, 36, { { "VU", 602, 24 } });
        addLabels (d, 48, 70, 43, { { "+1", 569, 77 }, { "+2", 642, 118 }, { "+3", 703, 176 } });
    }

    void vuInk (ScaleLayerDrawing& d)
    {
        Stroke arc;
        // The ink arc ends at (512, 126), just before the red band starts at (525, 121), so the
        // two layers read as one scale line.
        arc.path.startNewSubPath (109, 246);
        arc.path.quadraticTo (271, 68, 512, 126);
        arc.thickness = 3.2f * lineWeight;
        d.strokes.push_back (std::move (arc));

        d.strokes.push_back (tickStroke (3.2f * lineWeight, EndCap::square,
                                         { { 109, 246, 94, 236 }, { 119, 236, 93, 216 }, { 175, 186, 157, 164 },
                                           { 227, 151, 214, 128 }, { 252, 138, 242, 115 }, { 284, 128, 275, 102 },
                                           { 319, 119, 313, 92 }, { 359, 113, 356, 85 }, { 405, 110, 405, 82 },
                                           { 456, 114, 461, 85 }, { 484, 119, 488, 104 }, { 513, 126, 523, 98 } }));

        juce::Path dots;
        // addEllipse takes the top-left corner, so each 13-unit dot is centred 6.5 units right of
        // and below the listed point.
        for (auto [x, y] : { std::pair { 500, 133 }, { 452, 124 }, { 398, 120 }, { 348, 123 }, { 297, 134 },
                             { 252, 151 }, { 207, 173 }, { 170, 198 }, { 140, 222 }, { 115, 248 } })
        {
            dots.addEllipse ((float) x, (float) y, 13, 13);
            ++d.dots;
        }
        d.fills.push_back (std::move (dots));

        // Three label rows: the title, the dB numbers at font height 48 and a smaller row from 0
        // to 100 at height 30.
        addLabels (d, 32, 52, 36, { { "VU", 159, 24 } });
        addLabels (d, 48, 70, 43,
                   { { "-20", 21, 172 }, { "-10", 91, 117 }, { "-7", 166, 82 }, { "-5", 229, 57 },
                     { "-3", 312, 37 }, { "-2", 366, 34 }, { "-1", 429, 37 }, { "0", 501, 53 } });
        addLabels (d, 30, 52, 36,
                   { { "0", 109, 256 }, { "20", 145, 228 }, { "40", 204, 184 }, { "60", 287, 150 },
                     { "80", 382, 136 }, { "100", 480, 149 } });
    }

    //==============================================================================
    void dinRed (ScaleLayerDrawing& d)
    {
        Stroke arc;
        arc.path.startNewSubPath (608, 160);
        arc.path.quadraticTo (654, 189, 688, 230);
        // A narrower band than VU's 20 units; the three ticks below are the red layer's own marks.
        arc.thickness = 14;
        d.strokes.push_back (std::move (arc));

        d.strokes.push_back (tickStroke (3.6f * lineWeight, EndCap::square,
                                         { { 432, 118, 434, 98 }, { 486, 136, 498, 92 }, { 588, 176, 614, 138 } }));

        // The unit captions "dB" and "%" print in the zone colour on this face.
        addLabels (d, 50, 60, 44, { { "dB", 372, 258 }, { "%", 374, 302 } });
        addLabels (d, 30, 60, 44, { { "50", 448, 137 }, { "100", 538, 174 } });
    }

    void dinInk (ScaleLayerDrawing& d)
    {
        Stroke arc;
        arc.path.startNewSubPath (106, 240);
        // One cubic curve spans the whole DIN scale; the red band above is drawn over its right
        // end.
        arc.path.cubicTo (252, 64, 540, 64, 684, 238);
        arc.thickness = 3.2f * lineWeight;
        d.strokes.push_back (std::move (arc));

        // 25 ticks of differing lengths; the longer ones sit under the numbered labels.
        d.strokes.push_back (tickStroke (
            3.6f * lineWeight, EndCap::square,
            { { 114, 230, 84, 206 }, { 112, 244, 92, 230 }, { 121, 220, 112, 212 }, { 142, 216, 106, 182 },
              { 157, 204, 140, 186 }, { 166, 182, 142, 152 }, { 173, 194, 166, 186 }, { 203, 170, 198, 162 },
              { 210, 154, 204, 144 }, { 268, 140, 248, 96 }, { 332, 112, 329, 98 }, { 364, 120, 363, 110 },
              { 414, 106, 415, 72 }, { 411.5f, 120, 412, 109 }, { 510, 124, 522, 86 }, { 526, 128, 532, 114 },
              { 544, 134, 550, 120 }, { 562, 142, 569, 128 }, { 580, 152, 588, 138 }, { 612, 172, 622, 158 },
              { 628, 183, 638, 170 }, { 643, 195, 654, 182 }, { 658, 209, 670, 196 }, { 672, 224, 701, 198 },
              { 678, 244, 702, 228 } }));

        addLabels (d, 50, 70, 44,
                   { { "-50", 7, 164 }, { "-30", 75, 103 }, { "-20", 196, 45 }, { "-10", 378, 22 },
                     { "-5", 496, 38 }, { "0", 597, 89 }, { "+5", 679, 150 } });
        addLabels (d, 30, 70, 44,
                   { { "0", 96, 234 }, { "1", 118, 213 }, { "2", 136, 200 }, { "3", 156, 186 }, { "5", 181, 168 },
                     { "10", 246, 140 }, { "20", 330, 121 }, { "30", 377, 121 }, { "-9", 402, 58 },
                     { "200", 616, 237 } });
    }

    //==============================================================================
    void bbcInk (ScaleLayerDrawing& d)
    {
        // BBC has no red layer, so its nine ticks, rounded at the ends, and the marks 1 to 7 all
        // print in ink.
        d.strokes.push_back (tickStroke (5 * lineWeight, EndCap::rounded,
                                         { { 102, 244, 72, 224 }, { 148, 198, 110, 160 }, { 216, 160, 186, 114 },
                                           { 296, 130, 278, 76 }, { 402, 120, 402, 64 }, { 502, 136, 520, 82 },
                                           { 580, 168, 610, 122 }, { 644, 214, 688, 174 }, { 676, 244, 710, 220 } }));

        addLabels (d, 48, 60, 44,
                   { { "1", 56, 114 }, { "2", 140, 64 }, { "3", 238, 26 }, { "4", 374, 14 }, { "5", 502, 32 },
                     { "6", 600, 72 }, { "7", 678, 128 } });
    }

    void ebuInk (ScaleLayerDrawing& d)
    {
        // EBU labels run from -12 to +12 in steps of 4 with TEST in the middle, whose box is 100
        // units wide for the longer word.
        addLabels (d, 44, 70, 60,
                   { { "-12", 36, 121 }, { "-8", 128, 66 }, { "-4", 231, 25 } });
        addLabels (d, 44, 100, 60, { { "TEST", 353, 6 } });
        addLabels (d, 44, 70, 60, { { "+4", 494, 25 }, { "+8", 596, 62 }, { "+12", 684, 119 } });
        addLabels (d, 52, 70, 60, { { "dB", 370, 272 } });

        d.strokes.push_back (tickStroke (
            5 * lineWeight, EndCap::rounded,
            { { 148, 220, 104, 180 }, { 180, 194, 156, 166 }, { 214, 174, 182, 126 }, { 294, 142, 276, 86 },
              { 400, 130, 400, 70 }, { 504, 144, 524, 86 }, { 584, 176, 618, 124 }, { 602, 186, 630, 148 },
              { 618, 198, 644, 168 }, { 252, 156, 236, 124 }, { 346, 134, 338, 92 }, { 454, 132, 462, 92 },
              { 546, 156, 562, 124 }, { 648, 224, 696, 180 }, { 678, 256, 714, 232 } }));
    }

    //==============================================================================
    juce::Path nordicMarker()
    {
        // Two closed shapes in one path: a small triangle and a curved band bounded by two
        // quadratic curves.
        juce::Path p;
        p.startNewSubPath (587, 126);
        p.lineTo (614, 144);
        p.lineTo (586, 158);
        p.closeSubPath();
        p.startNewSubPath (660, 204);
        p.quadraticTo (692, 230, 716, 268);
        p.lineTo (692, 282);
        p.quadraticTo (668, 246, 640, 222);
        p.closeSubPath();
        return p;
    }

    void nordicRed (ScaleLayerDrawing& d)
    {
        d.fills.push_back (nordicMarker());
    }

    void nordicInk (ScaleLayerDrawing& d)
    {
        addLabels (d, 44, 60, 44,
                   { { "-36", 16, 164 }, { "-30", 98, 104 }, { "-24", 186, 52 }, { "-18", 288, 28 } });
        addLabels (d, 44, 114, 44, { { "TEST", 578, 74 } });
        addLabels (d, 44, 60, 44,
                   { { "-12", 390, 26 }, { "-6", 492, 44 }, { "+6", 668, 146 }, { "+9", 702, 190 } });
        addLabels (d, 64, 84, 64, { { "dB", 354, 234 } });

        d.strokes.push_back (tickStroke (
            5 * lineWeight, EndCap::rounded,
            { { 109, 228, 82, 208 }, { 142, 200, 128, 186 }, { 178, 174, 156, 148 }, { 254, 134, 238, 100 },
              { 336, 110, 330, 76 }, { 508, 122, 518, 92 }, { 620, 182, 634, 166 }, { 642, 220, 676, 188 },
              { 214, 150, 206, 138 }, { 294, 118, 288, 100 }, { 379, 106, 378, 88 }, { 548, 138, 558, 118 },
              { 690, 234, 702, 225 }, { 692, 282, 732, 260 }, { 423, 106, 426, 74 }, { 466, 112, 470, 94 } }));

        Stroke outline;
        // The same marker outline is stroked in ink with curved joins and rounded caps, so the red
        // fill gets an ink border; with the red layer off, only the outline shows.
        outline.path = nordicMarker();
        outline.thickness = 5 * lineWeight;
        outline.joint = JointStyle::curved;
        outline.cap = EndCap::rounded;
        d.strokes.push_back (std::move (outline));
    }

    //==============================================================================
    // RMS: zone bands on an ellipse, ticks on a circle, numbers from the K reference.

    const juce::Rectangle<float> rmsArcBox { 13.0f, 111.0f, 774.0f, 774.0f * 0.89f };
    // The arc box is centred at x = 13 + 387 = 400, matching tickCentreX, but its centre y is 111
    // + 688.86 / 2, about 455.4, while ticks centre at y 540, so the ticks lie on a circle of
    // their own; tickOuter is 468 and tickInner 424.35.
    constexpr float tickCentreX = 400.0f, tickCentreY = 540.0f;
    constexpr float tickOuter = 450.0f * 1.04f, tickInner = 450.0f * 0.943f;
    constexpr float tickInnerRaise = 9.0f;

    void addPie (juce::Path& p, float from, float to, float innerProportion)
    {
        // The inner proportion passed here is above 1, so each band's second edge lies outside the
        // box's ellipse, making the ring that many percent wide.
        p.addPieSegment (rmsArcBox, from, to, innerProportion);
    }

    void addRmsTick (Stroke& s, float angle)
    {
        // With y growing downward, angle 0 points right and positive angles turn clockwise.
        // Example: angle -pi/2 gives the outer end (400, 72) and the inner end (400, 540 - 9 -
        // 424.35 = 106.65).
        const auto c = std::cos (angle), sn = std::sin (angle);
        addTicks (s, { { tickCentreX + tickOuter * c, tickCentreY + tickOuter * sn, tickCentreX + tickInner * c,
                         tickCentreY - tickInnerRaise + tickInner * sn } });
    }

    void rmsTicks (ScaleLayerDrawing& d, bool ink, int R, int K)
    {
        Stroke major;
        major.thickness = 7 * lineWeight;
        major.cap = EndCap::rounded;
        const auto majorSplit = RmsScale::majorSplit (R, K);
        // Comparing (k < split) with ink gives each major tick to exactly one layer: with a split
        // of 6.5, ticks 0 to 6 go to ink and 7 and 8 to red.
        for (int k = 0; k <= 8; ++k)
            if (((float) k < majorSplit) == ink)
                addRmsTick (major, RmsScale::majorTickAngle (k));

        Stroke minor;
        minor.thickness = 2.5f * lineWeight;
        minor.cap = EndCap::rounded;
        const auto minorSplit = RmsScale::minorSplit (R, K);
        // Of the 32 minor positions, every fourth (l = 3, 7, ..., 31) is skipped, leaving 24 minor
        // ticks shared between the layers by the same split rule.
        for (int l = 0; l < 32; ++l)
            if ((l + 1) % 4 != 0 && ((float) l < minorSplit) == ink)
                addRmsTick (minor, RmsScale::minorTickAngle (l));

        d.strokes.push_back (std::move (major));
        d.strokes.push_back (std::move (minor));
    }

    void rmsNumbers (ScaleLayerDrawing& d, bool ink, const RmsScaleSettings& rms)
    {
        // Each layer takes only the numbers RmsScale flags for it, each in a 60 x 44 box at font
        // height 40.
        for (const auto& n : RmsScale::numbers (rms.redThreshold, rms.kReference, rms.rmsOffset))
            if (ink ? n.ink : n.red)
                d.texts.push_back ({ n.text, { n.x, n.y, 60, 44 }, 40 });
    }

    void rmsInk (ScaleLayerDrawing& d, const RmsScaleSettings& rms)
    {
        const auto R = rms.redThreshold, K = rms.kReference;
        const auto red = RmsScale::redThresholdAngle (R, K);
        const auto comfort = RmsScale::comfortStartAngle (R, K, rms.comfortZone);

        // A ring 1 % wide up to the comfort zone, 4 % across it.
        juce::Path band;
        // The quiet ring runs from the start of the scale to the comfort angle, and the comfort
        // ring from there to the red threshold angle, so the bands meet without overlap.
        addPie (band, RmsScale::scaleStart, comfort, 1.01f);
        addPie (band, comfort, red, 1.04f);
        d.fills.push_back (std::move (band));

        rmsTicks (d, true, R, K);
        rmsNumbers (d, true, rms);
        // "RMS" goes through translation; the legend comes from RmsScale::legendFor as it stands.
        d.texts.push_back ({ juce::translate ("RMS"), { 339, 260, 122, 50 }, 62 });
        d.texts.push_back ({ RmsScale::legendFor (rms.rmsOffset), { 271, 318, 260, 30 }, 40 });
    }

    void rmsRed (ScaleLayerDrawing& d, const RmsScaleSettings& rms)
    {
        juce::Path band;
        // The red band starts at the same threshold angle where the ink comfort ring ends, and at
        // 1.06 it is the widest of the three rings.
        addPie (band, RmsScale::redThresholdAngle (rms.redThreshold, rms.kReference), RmsScale::scaleEnd, 1.06f);
        d.fills.push_back (std::move (band));

        rmsTicks (d, false, rms.redThreshold, rms.kReference);
        rmsNumbers (d, false, rms);
    }
}

int ScaleLayerDrawing::tickCount() const noexcept
{
    // Only strokes carry ticks; dots are counted separately in the dots field.
    int n = 0;
    for (const auto& s : strokes)
        n += s.ticks;
    return n;
}

ScaleLayerDrawing drawMeterScale (int meterType, ScaleLayer layer, const RmsScaleSettings& rms)
{
    ScaleLayerDrawing d;
    const auto red = layer == ScaleLayer::red;

    // The red layer of BBC and EBU and any type outside 0..5 leave the drawing empty, so isEmpty
    // is true for them.
    switch (meterType)
    {
        case MeterType::vu:        red ? vuRed (d) : vuInk (d); break;
        case MeterType::ppmDin:    red ? dinRed (d) : dinInk (d); break;
        case MeterType::ppmBbc:    if (! red) bbcInk (d); break;
        case MeterType::ppmEbu:    if (! red) ebuInk (d); break;
        case MeterType::ppmNordic: red ? nordicRed (d) : nordicInk (d); break;
        case MeterType::rms:       red ? rmsRed (d, rms) : rmsInk (d, rms); break;
        default: break;
    }
    return d;
}
