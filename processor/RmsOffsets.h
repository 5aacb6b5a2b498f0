#pragma once

/*  The RMS meter's offset choices (setting RmsOffset: 0 none, 1 +3 dB
    (AES-17), 2 K-12, 3 K-14, 4 K-20) and all that each one sets, for the
    audio path and the window alike: the calibration, the K scale, the peak
    read-out's K gain and the needle's scale offset, and the K reference the
    RMS scale is numbered from and the bar meters place levels and zones by. */
namespace RmsOffsets
{
    struct Row
    {
        float calibrationDb;
        int scaleId;              // the K scale shown: 0 none, 10 K-12, 12 K-14, 18 K-20
        float kGain;              // the K-system's headroom as a gain
        int scaleOffset;          // dB, of the needle mapping
        int kReferenceDb;         // 2, 10, 12 or 18
        float barLevelOffsetDb;   // a bar meter draws a level L at L x 10^((kReferenceDb - this) / 20)
    };

    constexpr Row rows[] = {
        { 0.0f, 0, 1.0f, 7, 2, 4.0f },               // none
        { -3.0f, 0, 1.0f, 7, 2, 4.0f },              // +3 dB (AES-17)
        { -15.0f, 10, 3.9810717f, 15, 10, 0.0f },    // K-12
        { -17.0f, 12, 5.0118723f, 17, 12, 0.0f },    // K-14
        { -23.0f, 18, 10.0f, 23, 18, 0.0f },         // K-20
    };
    constexpr int count = (int) (sizeof (rows) / sizeof (rows[0]));

    /** The row of a choice; null for a choice outside 0..4, which the window
        answers by keeping what it shows. */
    constexpr const Row* find (int choice) noexcept
    {
        return choice >= 0 && choice < count ? &rows[choice] : nullptr;
    }

    /** The row of a choice limited to 0..4, for the audio path. */
    constexpr const Row& limited (int choice) noexcept
    {
        return rows[choice < 0 ? 0 : (choice >= count ? count - 1 : choice)];
    }
}
