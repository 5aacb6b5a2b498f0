/*
 * Declares the abstract plug-in side of a parameter and its helpers. A parameter exposes its value
 * as a normalised double and converts it to and from bool, int32, float, double and text. A taper
 * delegate converts between that normalised double and a real value of type T, and a display
 * delegate converts a T to and from text. The delegate templates derive from untemplated bases, so
 * SetTaperDelegate and SetDisplayDelegate accept a delegate of any value type. Automation goes
 * through the AAX_IAutomationDelegate pointer given to SetAutomationDelegate.
 */
#pragma once

// Plug-in side interfaces of a parameter: its value, its taper (normalised
// to real), its display (value to text) and the parameter itself.

#include "aax/AAX_CString.h"

// Only a pointer to this type is taken below, so a forward declaration is enough; its interface is
// declared in AAX_VAutomationDelegate.h.
class AAX_IAutomationDelegate;

// A value of one parameter, held apart from the parameter itself, as AAX_IParameter::CloneValue
// returns it. Each getter writes through its pointer and returns a bool alongside.
class AAX_IParameterValue
{
public:
    virtual ~AAX_IParameterValue() = default;
    virtual AAX_IParameterValue* Clone() const = 0;
    virtual AAX_CParamID Identifier() const = 0;
    virtual bool GetValueAsBool (bool* value) const = 0;
    virtual bool GetValueAsInt32 (int32_t* value) const = 0;
    virtual bool GetValueAsFloat (float* value) const = 0;
    virtual bool GetValueAsDouble (double* value) const = 0;
    virtual bool GetValueAsString (AAX_IString* value) const = 0;
};

// Untemplated, with a virtual destructor, so delegates of different T can be passed as one type
// and destroyed through this base.
class AAX_ITaperDelegateBase
{
public:
    virtual ~AAX_ITaperDelegateBase() = default;
};

// Converts between the normalised double a parameter works in and a real value of type T, whose
// range GetMinimumValue and GetMaximumValue report.
template <typename T>
class AAX_ITaperDelegate : public AAX_ITaperDelegateBase
{
public:
    virtual AAX_ITaperDelegate* Clone() const = 0;
    virtual T GetMaximumValue() const = 0;
    virtual T GetMinimumValue() const = 0;
    virtual T ConstrainRealValue (T value) const = 0;
    virtual T NormalizedToReal (double normalised) const = 0;
    virtual double RealToNormalized (T real) const = 0;
};

// Same role as AAX_ITaperDelegateBase, for display delegates.
class AAX_IDisplayDelegateBase
{
public:
    virtual ~AAX_IDisplayDelegateBase() = default;
};

template <typename T>
class AAX_IDisplayDelegate : public AAX_IDisplayDelegateBase
{
public:
    virtual AAX_IDisplayDelegate* Clone() const = 0;
    // The maxChars form asks for text of limited length; the next overload has no such limit.
    virtual bool ValueToString (T value, int32_t maxChars, AAX_CString* text) const = 0;
    virtual bool ValueToString (T value, AAX_CString* text) const = 0;
    // Reverse of ValueToString: parses text into *value, with a bool result alongside.
    virtual bool StringToValue (const AAX_CString& text, T* value) const = 0;
};

/** Parameter types and orientation flags. */
constexpr int32_t AAX_eParameterType_Discrete = 0;
constexpr int32_t AAX_eParameterType_Continuous = 1;

// One parameter as the plug-in sees it: identity and names, automation, the normalised value and
// its default, discrete steps, and typed and string conversions to and from the normalised value.
class AAX_IParameter
{
public:
    virtual ~AAX_IParameter() = default;
    virtual AAX_IParameterValue* CloneValue() const = 0;                     // 2
    virtual AAX_CParamID Identifier() const = 0;
    virtual void SetName (const AAX_CString& name) = 0;
    virtual const AAX_CString& Name() const = 0;
    virtual void AddShortenedName (const AAX_CString& name) = 0;
    // Looked up by length among the names that AddShortenedName supplied; ClearShortenedNames
    // empties them.
    virtual const AAX_CString& ShortenedName (int32_t length) const = 0;
    virtual void ClearShortenedNames() = 0;
    virtual bool Automatable() const = 0;
    virtual void SetAutomationDelegate (AAX_IAutomationDelegate* delegate) = 0; // 10
    virtual void Touch() = 0;
    virtual void Release() = 0;
    virtual void SetNormalizedValue (double value) = 0;
    virtual double GetNormalizedValue() const = 0;
    virtual void SetNormalizedDefaultValue (double value) = 0;
    virtual double GetNormalizedDefaultValue() const = 0;
    virtual void SetToDefaultValue() = 0;
    virtual void SetNumberOfSteps (uint32_t steps) = 0;
    virtual uint32_t GetNumberOfSteps() const = 0;
    virtual uint32_t GetStepValue() const = 0;                                // 20
    virtual double GetNormalizedValueFromStep (uint32_t step) const = 0;
    virtual uint32_t GetStepValueFromNormalizedValue (double value) const = 0;
    virtual void SetStepValue (uint32_t step) = 0;
    virtual bool GetValueString (int32_t maxLength, AAX_CString* text) const = 0;
    virtual bool GetValueString (AAX_CString* text) const = 0;
    virtual bool GetNormalizedValueFromBool (bool value, double* normalised) const = 0;
    virtual bool GetNormalizedValueFromInt32 (int32_t value, double* normalised) const = 0;
    virtual bool GetNormalizedValueFromFloat (float value, double* normalised) const = 0;
    virtual bool GetNormalizedValueFromDouble (double value, double* normalised) const = 0;
    virtual bool GetNormalizedValueFromString (const AAX_CString& text, double* normalised) const = 0; // 30
    virtual bool GetBoolFromNormalizedValue (double normalised, bool* value) const = 0;
    virtual bool GetInt32FromNormalizedValue (double normalised, int32_t* value) const = 0;
    virtual bool GetFloatFromNormalizedValue (double normalised, float* value) const = 0;
    virtual bool GetDoubleFromNormalizedValue (double normalised, double* value) const = 0;
    // Unlike the other getters, these two write into a reference, so the caller must supply an
    // existing string.
    virtual bool GetStringFromNormalizedValue (double normalised, int32_t maxLength, AAX_CString& text) const = 0;
    virtual bool GetStringFromNormalizedValue (double normalised, AAX_CString& text) const = 0;
    virtual bool SetValueFromString (const AAX_CString& text) = 0;
    virtual bool GetValueAsBool (bool* value) const = 0;
    virtual bool GetValueAsInt32 (int32_t* value) const = 0;
    virtual bool GetValueAsFloat (float* value) const = 0;                   // 40
    virtual bool GetValueAsDouble (double* value) const = 0;
    virtual bool GetValueAsString (AAX_IString* value) const = 0;
    virtual bool SetValueWithBool (bool value) = 0;
    virtual bool SetValueWithInt32 (int32_t value) = 0;
    virtual bool SetValueWithFloat (float value) = 0;
    virtual bool SetValueWithDouble (double value) = 0;
    virtual bool SetValueWithString (const AAX_IString& value) = 0;
    virtual void SetType (int32_t type) = 0;
    virtual int32_t GetType() const = 0;
    virtual void SetOrientation (int32_t orientation) = 0;                   // 50
    virtual int32_t GetOrientation() const = 0;
    virtual void SetTaperDelegate (AAX_ITaperDelegateBase& taper, bool preserveValue) = 0;
    virtual void SetDisplayDelegate (AAX_IDisplayDelegateBase& display) = 0;
    virtual void UpdateNormalizedValue (double value) = 0;
};
