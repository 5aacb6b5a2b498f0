#pragma once

/** The dynamic EQ's level-to-gain step in single precision, with the float logarithm and
    exponential inline instead of called. The C library (glibc) computes logf and expf in
    double precision with a small table and, on processors with FMA and AVX2, with fused
    multiply-adds; the copies here take the same steps in the same order, so they give
    its bits for every input of their range and hand every other input to the library. */
namespace FloatLogExp
{
/** True where the copies give the library's bits: glibc on a processor with FMA and AVX2. */
bool available() noexcept;

/** For each of the count levels in place: 1 when it is below quietBelow or when its level
    in decibels, ln|level| times 8.685889 in single precision, is not above thresholdDb;
    otherwise |e^(g times 0.115129255)|, g being (decibels - thresholdDb) times slope in
    single precision. Only where available(). */
void levelGains (double* levels, int count, double thresholdDb, double slope, double quietBelow) noexcept;
} // namespace FloatLogExp
