/*
 * Builds one typed parameter from three parts: AAX_CParameterValue holds the real value and a
 * fixed copy of the identifier, a taper such as AAX_CLinearTaperDelegate converts between that
 * value and the 0-to-1 normalised position, and a display such as AAX_CNumberDisplayDelegate
 * converts it to and from text. AAX_CParameter owns clones of both delegates and routes every
 * conversion through them. Of its typed accessors only the float ones can succeed, and only when T
 * is float; the bool, int32 and double ones always return false, while the string ones work for
 * any T.
 */
#pragma once

// A host-visible parameter: identifier, names, value and default, steps,
// type and orientation, with a taper (normalised to real) and a display
// (value to text). Every change the plug-in asks for goes through the host's
// automation (touch, set-value request, release); the value is stored only
// when the host sends it back through UpdateNormalizedValue.

#include "aax/AAX_IParameter.h"
#include "aax/AAX_VAutomationDelegate.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <locale>
#include <map>
#include <memory>
#include <sstream>

// Holds a parameter's current real value together with its own copy of the identifier; a clone
// copies the array, so its Identifier points into the clone.
template <typename T>
class AAX_CParameterValue : public AAX_IParameterValue
{
public:
    // The array below holds up to 31 characters plus the terminator.
    static constexpr size_t kMaxIdentifierLength = 31;

    AAX_CParameterValue (AAX_CParamID id, T v) : value (v)
    {
        // An identifier of 40 characters keeps its first 31; a null one becomes the empty string.
        const auto length = id != nullptr ? std::min (std::strlen (id), kMaxIdentifierLength) : 0;
        std::memcpy (identifier, id != nullptr ? id : "", length);
        identifier[length] = 0;
    }

    AAX_IParameterValue* Clone() const override { return new AAX_CParameterValue (*this); }
    AAX_CParamID Identifier() const override { return identifier; }
    bool GetValueAsBool (bool*) const override { return false; }
    bool GetValueAsInt32 (int32_t*) const override { return false; }
    bool GetValueAsFloat (float* out) const override { return get (out); }
    bool GetValueAsDouble (double*) const override { return false; }
    bool GetValueAsString (AAX_IString*) const override { return false; }

    // Public so that AAX_CParameter reads and writes it directly.
    T value;

private:
    template <typename Out>
    bool get (Out* out) const
    {
        // Chosen at compile time: only an Out equal to T can succeed, and any other leaves the out
        // value untouched.
        if constexpr (std::is_same_v<Out, T>)
        {
            if (out == nullptr)
                return false;
            *out = value;
            return true;
        }
        return false;
    }

    char identifier[kMaxIdentifierLength + 1];
};

// Maps normalised positions linearly between minValue and maxValue; the minimum may exceed the
// maximum, giving a reversed range.
template <typename T, int32_t RealPrecision = 0>
class AAX_CLinearTaperDelegate : public AAX_ITaperDelegate<T>
{
public:
    AAX_CLinearTaperDelegate (T minimum = 0, T maximum = 1) : minValue (minimum), maxValue (maximum) {}

    AAX_CLinearTaperDelegate* Clone() const override { return new AAX_CLinearTaperDelegate (*this); }
    T GetMaximumValue() const override { return maxValue; }
    T GetMinimumValue() const override { return minValue; }

    T ConstrainRealValue (T x) const override
    {
        // A value that is not a number has no place in the range: the minimum stands in.
        if (minValue == maxValue || x != x)
            return minValue;
        // lo and hi let a reversed range, such as minimum 10 and maximum 0, be constrained the
        // same way as a forward one.
        const T lo = std::min (minValue, maxValue), hi = std::max (minValue, maxValue);
        return x > hi ? hi : (x < lo ? lo : x);
    }

    T NormalizedToReal (double n) const override
    {
        // Constrained before the narrowing, so that no far-off value overflows the type.
        const double real = double (minValue) + (double (maxValue) - double (minValue)) * n;
        const double lo = std::min (double (minValue), double (maxValue)), hi = std::max (double (minValue), double (maxValue));
        // Equal bounds or a normalised value that is not a number yield the minimum.
        if (minValue == maxValue || real != real)
            return minValue;
        return ConstrainRealValue (static_cast<T> (std::clamp (real, lo, hi)));
    }

    double RealToNormalized (T x) const override
    {
        // A zero-width range has no position to measure, so the midpoint 0.5 is reported.
        if (minValue == maxValue)
            return 0.5;
        // With range 0 to 10, 2.5 gives 0.25, and 20 is first constrained to 10 and gives 1.0.
        return (double (ConstrainRealValue (x)) - double (minValue)) / (double (maxValue) - double (minValue));
    }

private:
    T minValue, maxValue;
};

// Writes fixed-point text with Precision decimals and SpaceAfter trailing spaces, and reads text
// back through a double.
template <typename T, int32_t Precision = 2, int32_t SpaceAfter = 0>
class AAX_CNumberDisplayDelegate : public AAX_IDisplayDelegate<T>
{
public:
    AAX_CNumberDisplayDelegate* Clone() const override { return new AAX_CNumberDisplayDelegate (*this); }

    bool ValueToString (T value, AAX_CString* text) const override
    {
        if (text == nullptr)
            return false;
        std::ostringstream stream;
        // The classic locale fixes the decimal separator as '.', whatever the global locale, and
        // parsing uses the same so text round-trips.
        stream.imbue (std::locale::classic());
        stream.setf (std::ios::fixed, std::ios::floatfield);
        stream.precision (Precision);
        // With Precision 2, 3.14159 becomes "3.14" and an integer T of 7 becomes "7.00".
        stream << double (value);
        for (int32_t i = 0; i < SpaceAfter; ++i)
            stream << ' ';
        *text = stream.str().c_str();
        return true;
    }

    bool ValueToString (T value, int32_t maxChars, AAX_CString* text) const override
    {
        if (! ValueToString (value, text))
            return false;
        // With maxChars 3, "12.50" is cut to "12." and the dangling point then dropped, giving
        // "12"; zero or negative maxChars leaves an empty string.
        std::string s = text->StdString().substr (0, static_cast<size_t> (std::max (maxChars, int32_t (0))));
        if (maxChars > 0 && static_cast<int32_t> (s.size()) == maxChars && s.back() == '.')
            s.pop_back();
        *text = s.c_str();
        return true;
    }

    bool StringToValue (const AAX_CString& text, T* value) const override
    {
        if (value == nullptr)
            return false;
        std::istringstream stream (text.StdString());
        stream.imbue (std::locale::classic());
        double parsed = 0;
        // Only a leading number is read, so "3.5 dB" parses as 3.5; text with no leading number
        // writes 0 and fails.
        if (! (stream >> parsed))
        {
            *value = 0;
            return false;
        }
        *value = static_cast<T> (parsed);
        return true;
    }
};

// Owns clones of the taper and display it is given, so the caller's delegates may be temporaries.
template <typename T>
class AAX_CParameter : public AAX_IParameter
{
public:
    AAX_CParameter (AAX_CParamID identifier, const AAX_CString& parameterName, T defaultReal,
                    const AAX_ITaperDelegate<T>& taper, const AAX_IDisplayDelegate<T>& display, bool isAutomatable)
        : name (parameterName),
          automatable (isAutomatable),
          taperDelegate (taper.Clone()),
          displayDelegate (display.Clone()),
          value (identifier, defaultReal),
          defaultValue (defaultReal)
    {
        // type still holds its default, continuous, at this point, so the count set here is 128.
        SetNumberOfSteps (type == AAX_eParameterType_Discrete ? 2 : 128);
        needsNotification = true;
        // The round trip through the taper stores the default in constrained form; no delegate is
        // attached yet, so nothing is posted and the flag is cleared.
        UpdateNormalizedValue (taperDelegate->RealToNormalized (defaultReal));
    }

    // Unregisters from any attached delegate before the parameter goes away.
    ~AAX_CParameter() override { SetAutomationDelegate (nullptr); }

    AAX_CParameter (const AAX_CParameter&) = delete;
    AAX_CParameter& operator= (const AAX_CParameter&) = delete;

    AAX_IParameterValue* CloneValue() const override { return value.Clone(); }
    AAX_CParamID Identifier() const override { return value.Identifier(); }
    void SetName (const AAX_CString& n) override { name = n; }
    const AAX_CString& Name() const override { return name; }
    // Keyed by length, so a second shortened name of the same length replaces the first.
    void AddShortenedName (const AAX_CString& n) override { shortNames[n.Length()] = n; }

    const AAX_CString& ShortenedName (int32_t length) const override
    {
        // A negative length, no shortened names, or a length at or above the full name's yields
        // the full name.
        if (length < 0 || shortNames.empty() || static_cast<uint32_t> (length) >= name.Length())
            return name;
        // With shortened names of lengths 4 and 8 under a 12-character name, a request for 6 gives
        // the 4-character one and a request for 3 also gives it, as the shortest.
        auto it = shortNames.upper_bound (static_cast<uint32_t> (length));
        if (it == shortNames.begin())
            return it->second; // every shortened name is longer: the shortest
        return std::prev (it)->second;
    }

    void ClearShortenedNames() override { shortNames.clear(); }
    bool Automatable() const override { return automatable; }

    // The old delegate is released before the new one registers; passing the same delegate
    // unregisters and registers it again.
    void SetAutomationDelegate (AAX_IAutomationDelegate* delegate) override
    {
        if (automationDelegate != nullptr)
            automationDelegate->UnregisterParameter (Identifier());
        automationDelegate = delegate;
        if (automationDelegate != nullptr)
            automationDelegate->RegisterParameter (Identifier());
    }

    void Touch() override
    {
        if (automationDelegate != nullptr)
            automationDelegate->PostTouchRequest (Identifier());
    }

    void Release() override
    {
        if (automationDelegate != nullptr)
            automationDelegate->PostReleaseRequest (Identifier());
    }

    void SetNormalizedValue (double n) override { setValue (taperDelegate->NormalizedToReal (n)); }
    double GetNormalizedValue() const override { return taperDelegate->RealToNormalized (value.value); }
    // Stores the constrained default locally; nothing is posted to the delegate.
    void SetNormalizedDefaultValue (double n) override { defaultValue = taperDelegate->ConstrainRealValue (taperDelegate->NormalizedToReal (n)); }
    double GetNormalizedDefaultValue() const override { return taperDelegate->RealToNormalized (defaultValue); }
    // Goes through setValue, so with a delegate attached this is only a request to the host.
    void SetToDefaultValue() override { setValue (defaultValue); }

    void SetNumberOfSteps (uint32_t steps) override
    {
        // A zero count is ignored and the previous count kept.
        if (steps != 0)
            numSteps = steps;
    }

    uint32_t GetNumberOfSteps() const override { return numSteps; }
    uint32_t GetStepValue() const override { return GetStepValueFromNormalizedValue (GetNormalizedValue()); }

    double GetNormalizedValueFromStep (uint32_t step) const override
    {
        if (numSteps < 2)
            return 0.0;
        // With 5 steps the interval is 0.25: step 2 gives 0.5 and step 9 gives 2.25, capped at
        // 1.0.
        return std::min (1.0, double (step) * (1.0 / double (numSteps - 1)));
    }

    uint32_t GetStepValueFromNormalizedValue (double x) const override
    {
        if (numSteps < 2)
            return 0;
        // With 5 steps, 0.6 gives 2.9 and rounds down to step 2, 0.7 gives 3.3 and step 3, and 1.4
        // gives 6.1, capped at step 4.
        const double step = x / (1.0 / double (numSteps - 1)) + 0.5;
        if (! (step > 0.0))
            return 0; // also for a value that is not a number, which no integer can hold
        return static_cast<uint32_t> (std::min (step, double (numSteps - 1)));
    }

    void SetStepValue (uint32_t step) override
    {
        // With fewer than two steps the call changes nothing.
        if (numSteps >= 2)
            SetNormalizedValue (GetNormalizedValueFromStep (step));
    }

    bool GetValueString (int32_t, AAX_CString* text) const override { return displayDelegate->ValueToString (value.value, text); }
    bool GetValueString (AAX_CString* text) const override { return displayDelegate->ValueToString (value.value, text); }
    bool GetNormalizedValueFromBool (bool, double*) const override { return false; }
    bool GetNormalizedValueFromInt32 (int32_t, double*) const override { return false; }

    bool GetNormalizedValueFromFloat (float v, double* n) const override
    {
        // For any other T the function returns false before *n is touched.
        if constexpr (! std::is_same_v<T, float>)
            return false;
        if (n == nullptr)
            return false;
        *n = taperDelegate->RealToNormalized (static_cast<T> (v));
        return true;
    }

    bool GetNormalizedValueFromDouble (double, double*) const override { return false; }

    bool GetNormalizedValueFromString (const AAX_CString& text, double* n) const override
    {
        T v {};
        if (n == nullptr || ! displayDelegate->StringToValue (text, &v))
            return false;
        *n = taperDelegate->RealToNormalized (v);
        // *n is written even for a value outside the taper's range, and only the return reports
        // it: with range 0 to 10, "15" gives n of 1.0 and false.
        return inRange (v);
    }

    bool GetBoolFromNormalizedValue (double, bool*) const override { return false; }
    bool GetInt32FromNormalizedValue (double, int32_t*) const override { return false; }

    bool GetFloatFromNormalizedValue (double n, float* v) const override
    {
        if constexpr (! std::is_same_v<T, float>)
            return false;
        if (v == nullptr)
            return false;
        *v = static_cast<float> (taperDelegate->NormalizedToReal (n));
        return true;
    }

    bool GetDoubleFromNormalizedValue (double, double*) const override { return false; }

    bool GetStringFromNormalizedValue (double n, int32_t maxLength, AAX_CString& text) const override
    {
        const T v = taperDelegate->NormalizedToReal (n);
        return displayDelegate->ValueToString (v, maxLength, &text) && inRange (v);
    }

    bool GetStringFromNormalizedValue (double n, AAX_CString& text) const override
    {
        const T v = taperDelegate->NormalizedToReal (n);
        return displayDelegate->ValueToString (v, &text) && inRange (v);
    }

    bool SetValueFromString (const AAX_CString& text) override
    {
        T v {};
        if (! displayDelegate->StringToValue (text, &v))
            return false;
        // No range check here: setValue's conversion constrains, so "15" with range 0 to 10
        // requests the normalised value 1.0.
        setValue (v);
        return true;
    }

    bool GetValueAsBool (bool* v) const override { return value.GetValueAsBool (v); }
    bool GetValueAsInt32 (int32_t* v) const override { return value.GetValueAsInt32 (v); }
    bool GetValueAsFloat (float* v) const override { return value.GetValueAsFloat (v); }
    bool GetValueAsDouble (double* v) const override { return value.GetValueAsDouble (v); }

    bool GetValueAsString (AAX_IString* out) const override
    {
        if (out == nullptr)
            return false;
        AAX_CString text;
        const bool ok = GetValueString (&text);
        *out = text;
        return ok;
    }

    bool SetValueWithBool (bool) override { return false; }
    bool SetValueWithInt32 (int32_t) override { return false; }

    bool SetValueWithFloat (float v) override
    {
        if constexpr (! std::is_same_v<T, float>)
            return false;
        setValue (static_cast<T> (v));
        return true;
    }

    bool SetValueWithDouble (double) override { return false; }
    bool SetValueWithString (const AAX_IString& text) override { return SetValueFromString (AAX_CString (text)); }
    void SetType (int32_t t) override { type = t; }
    int32_t GetType() const override { return type; }
    void SetOrientation (int32_t o) override { orientation = o; }
    int32_t GetOrientation() const override { return orientation; }

    void SetTaperDelegate (AAX_ITaperDelegateBase& taper, bool preserveValue) override
    {
        // A taper for another value type fails the cast and is ignored without notice.
        auto* typed = dynamic_cast<AAX_ITaperDelegate<T>*> (&taper);
        if (typed == nullptr)
            return;
        // Captured under the old taper before the swap: with an old range 0 to 10 and value 5 it
        // is 0.5, so a new range 0 to 100 gives 50 unless preserveValue keeps 5, which is
        // requested as 0.05.
        const double normalised = GetNormalizedValue();
        taperDelegate.reset (typed->Clone());
        needsNotification = true;
        if (preserveValue)
            setValue (value.value);
        else
            UpdateNormalizedValue (normalised);
    }

    void SetDisplayDelegate (AAX_IDisplayDelegateBase& display) override
    {
        auto* typed = dynamic_cast<AAX_IDisplayDelegate<T>*> (&display);
        if (typed == nullptr)
            return;
        displayDelegate.reset (typed->Clone());
        if (automationDelegate != nullptr)
            automationDelegate->PostCurrentValue (Identifier(), GetNormalizedValue());
    }

    void UpdateNormalizedValue (double n) override
    {
        const T v = taperDelegate->NormalizedToReal (n);
        // An echo of the value already held is dropped unless needsNotification forces it through.
        if (! needsNotification && v == value.value)
            return;
        value.value = v;
        if (automationDelegate != nullptr)
            automationDelegate->PostCurrentValue (Identifier(), n);
        needsNotification = false;
    }

    T GetValue() const noexcept { return value.value; }
    T GetDefaultValue() const noexcept { return defaultValue; }

private:
    // With a delegate the value is only requested, by touch, set-value request and release in that
    // order; without one it is stored at once, forced through the unchanged-value check.
    void setValue (T v)
    {
        const double n = taperDelegate->RealToNormalized (v);
        if (automationDelegate != nullptr)
        {
            Touch();
            automationDelegate->PostSetValueRequest (Identifier(), n);
            Release();
        }
        else
        {
            needsNotification = true;
            UpdateNormalizedValue (n);
        }
    }

    bool inRange (T v) const
    {
        return ! (v > taperDelegate->GetMaximumValue()) && ! (v < taperDelegate->GetMinimumValue());
    }

    AAX_CString name;
    // Shortened names keyed by their length, so lookups can find the longest that fits.
    std::map<uint32_t, AAX_CString> shortNames;
    bool automatable;
    uint32_t numSteps = 0;
    int32_t type = AAX_eParameterType_Continuous;
    int32_t orientation = 0;
    std::unique_ptr<AAX_ITaperDelegate<T>> taperDelegate;
    std::unique_ptr<AAX_IDisplayDelegate<T>> displayDelegate;
    AAX_IAutomationDelegate* automationDelegate = nullptr;
    // Set by the constructor, setValue and SetTaperDelegate; cleared by the next
    // UpdateNormalizedValue that stores a value.
    bool needsNotification = true;
    AAX_CParameterValue<T> value;
    T defaultValue;
};
