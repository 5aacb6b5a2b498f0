/*
 * Defines the string interface through which 8-bit text crosses the host boundary, plus a
 * std::string-backed implementation of it. Every way in that takes a C pointer (construction, Set
 * and assignment from another AAX_IString) turns null into an empty string. As a result, Get never
 * returns null, and Length is the byte count of the held std::string.
 */
#pragma once

#include "aax/AAX_Types.h"
#include <string>

/** An 8-bit text that crosses the host boundary. */
class AAX_IString
{
public:
    virtual ~AAX_IString() = default;
    virtual uint32_t Length() const = 0;
    virtual uint32_t MaxLength() const = 0;
    virtual const char* Get() const = 0;
    virtual void Set (const char* text) = 0;
    virtual AAX_IString& operator= (const char* text) = 0;
    virtual AAX_IString& operator= (const AAX_IString& other) = 0;
};

class AAX_CString : public AAX_IString
{
public:
    AAX_CString() = default;
    /* Constructing a std::string from a null pointer is undefined behaviour, so null is mapped to
       "" first. */
    AAX_CString (const char* text) : value (text != nullptr ? text : "") {}
    AAX_CString (const std::string& text) : value (text) {}
    AAX_CString (const AAX_IString& other) : value (orEmpty (other.Get())) {}
    AAX_CString (const AAX_CString& other) : AAX_IString(), value (other.value) {}

    uint32_t Length() const override { return static_cast<uint32_t> (value.size()); }
    uint32_t MaxLength() const override { return 0xFFFFFFFEu; }
    const char* Get() const override { return value.c_str(); }
    void Set (const char* text) override { value = text != nullptr ? text : ""; }

    AAX_IString& operator= (const char* text) override
    {
        Set (text);
        return *this;
    }

    AAX_IString& operator= (const AAX_IString& other) override
    {
        /* Without the self-check, assigning from this object would read Get() from the very buffer
           the assignment replaces. */
        if (&other != this)
            value = orEmpty (other.Get());
        return *this;
    }

    AAX_CString& operator= (const AAX_CString& other)
    {
        if (&other != this)
            value = other.value;
        return *this;
    }

    const std::string& StdString() const noexcept { return value; }
    /* A null pointer compares unequal, even when the held value is empty. */
    bool operator== (const char* text) const { return text != nullptr && value == text; }

private:
    /** A host's string may hand out no text at all. */
    static const char* orEmpty (const char* text) noexcept { return text != nullptr ? text : ""; }

    std::string value;
};
