#pragma once

// Basic types of the AAX library layer: result codes, identifiers and the
// 16-byte interface ids through which the host and the plug-in meet.

#include <cstdint>

using AAX_Result = int32_t;
using AAX_CBoolean = uint8_t;
using AAX_CTypeID = uint32_t;
using AAX_CParamID = const char*;
using AAX_CPropertyValue = int32_t;
using AAX_CFieldIndex = int32_t;
using AAX_EProperty = int32_t;

/** A 16-byte interface or class id, compared field by field. */
struct AAX_Guid
{
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};

inline bool operator== (const AAX_Guid& a, const AAX_Guid& b) noexcept
{
    if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3)
        return false;

    for (int i = 0; i < 8; ++i)
        if (a.data4[i] != b.data4[i])
            return false;

    return true;
}

inline bool operator!= (const AAX_Guid& a, const AAX_Guid& b) noexcept { return ! (a == b); }

/** Four characters as one 32-bit code, first character in the high byte. */
constexpr AAX_CTypeID AAX_FourCC (char a, char b, char c, char d) noexcept
{
    return (uint32_t (uint8_t (a)) << 24) | (uint32_t (uint8_t (b)) << 16)
         | (uint32_t (uint8_t (c)) << 8) | uint32_t (uint8_t (d));
}

// Results of the component framework (ACF) itself.
constexpr AAX_Result ACF_OK = 0;
constexpr AAX_Result ACF_E_NOINTERFACE = static_cast<AAX_Result> (0x80000004u);
constexpr AAX_Result ACF_E_POINTER = static_cast<AAX_Result> (0x80000005u);
constexpr AAX_Result ACF_E_UNEXPECTED = static_cast<AAX_Result> (0x8000FFFFu);

enum AAX_EError : int32_t
{
    AAX_SUCCESS = 0,
    AAX_ERROR_INVALID_PARAMETER_ID = -20001,
    AAX_ERROR_INVALID_STRING_CONVERSION = -20002,
    AAX_ERROR_INVALID_METER_INDEX = -20003,
    AAX_ERROR_NULL_OBJECT = -20004,
    AAX_ERROR_OLDER_VERSION = -20005,
    AAX_ERROR_INVALID_CHUNK_INDEX = -20006,
    AAX_ERROR_INVALID_CHUNK_ID = -20007,
    AAX_ERROR_INCORRECT_CHUNK_SIZE = -20008,
    AAX_ERROR_UNIMPLEMENTED = -20009,
    AAX_ERROR_INVALID_PARAMETER_INDEX = -20010,
    AAX_ERROR_NOT_INITIALIZED = -20011,
    AAX_ERROR_ACF_ERROR = -20012,
    AAX_ERROR_INVALID_METER_TYPE = -20013,
    AAX_ERROR_CONTEXT_ALREADY_HAS_METERS = -20014,
    AAX_ERROR_NULL_COMPONENT = -20015,
    AAX_ERROR_PORT_ID_OUT_OF_RANGE = -20016,
    AAX_ERROR_FIELD_TYPE_DOES_NOT_SUPPORT_DIRECT_ACCESS = -20017,
    AAX_ERROR_DIRECT_ACCESS_OUT_OF_BOUNDS = -20018,
    AAX_ERROR_FIFO_FULL = -20019,
    AAX_ERROR_INITIALIZING_PACKET_STREAM_THREAD = -20020,
    AAX_ERROR_POST_PACKET_FAILED = -20021,
    AAX_RESULT_PACKET_STREAM_NOT_EMPTY = -20022,
    AAX_RESULT_ADD_FIELD_UNSUPPORTED_FIELD_TYPE = -20023,
    AAX_ERROR_MIXER_THREAD_FALLING_BEHIND = -20024,
    AAX_ERROR_INVALID_FIELD_INDEX = -20025,
    AAX_ERROR_MALFORMED_CHUNK = -20026,
    AAX_ERROR_TOD_BEHIND = -20027,
    AAX_RESULT_NEW_PACKET_POSTED = -20028,
    AAX_ERROR_PLUGIN_NULL_PARAMETER = -20030,
    AAX_ERROR_NOTIFICATION_FAILED = -20031,
    AAX_ERROR_INVALID_VIEW_SIZE = -20032,
    AAX_ERROR_SIGNED_INT_OVERFLOW = -20033,
    AAX_ERROR_NO_COMPONENTS = -20034,
    AAX_ERROR_DUPLICATE_EFFECT_ID = -20035,
    AAX_ERROR_DUPLICATE_TYPE_ID = -20036,
    AAX_ERROR_EMPTY_EFFECT_NAME = -20037,
    AAX_ERROR_UNKNOWN_PLUGIN = -20038,
    AAX_ERROR_PROPERTY_UNDEFINED = -20039,
    AAX_ERROR_INVALID_PATH = -20040,
    AAX_ERROR_UNKNOWN_ID = -20041,
    AAX_ERROR_UNKNOWN_EXCEPTION = -20042,
    AAX_ERROR_INVALID_ARGUMENT = -20043,
    AAX_ERROR_NULL_ARGUMENT = -20044,
    AAX_ERROR_INVALID_INTERNAL_DATA = -20045,
    AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW = -20046
};

/** The name of a result code: "AAX_SUCCESS" for 0, the error's name for a
    known AAX error, "<unknown error code>" for anything else. */
const char* AAX_ResultName (AAX_Result result) noexcept;

// Trace priorities used by the layer.
constexpr int32_t AAX_eTracePriorityHost_High = 0x08000000;
constexpr int32_t AAX_eTracePriorityHost_Normal = 0x04000000;

// Property ids of a property map that the layer reads or treats specially.
constexpr AAX_EProperty AAX_eProperty_ManufacturerID = 11;
constexpr AAX_EProperty AAX_eProperty_ProductID = 12;
constexpr AAX_EProperty AAX_eProperty_PlugInID_Native = 13;
constexpr AAX_EProperty AAX_eProperty_PlugInID_AudioSuite = 14;
constexpr AAX_EProperty AAX_eProperty_PlugInID_TI = 15;
constexpr AAX_EProperty AAX_eProperty_NativeProcessProc = 36;
constexpr AAX_EProperty AAX_eProperty_NativeInstanceInitProc = 37;
constexpr AAX_EProperty AAX_eProperty_NativeBackgroundProc = 38;
constexpr AAX_EProperty AAX_eProperty_TIDLLFileName = 39;
constexpr AAX_EProperty AAX_eProperty_TIProcessProc = 40;
constexpr AAX_EProperty AAX_eProperty_TIInstanceInitProc = 41;
constexpr AAX_EProperty AAX_eProperty_TIBackgroundProc = 42;
constexpr AAX_EProperty AAX_eProperty_InputStemFormat = 51;
constexpr AAX_EProperty AAX_eProperty_OutputStemFormat = 52;
/** A property that must not reach the host with a hand-registered callback. */
constexpr AAX_EProperty AAX_eProperty_NotForManualRegistration = 54;

// Stem formats: the channel count in the low 16 bits, the layout's index in
// the upper 16 bits.
constexpr int32_t AAX_eStemFormat_Mono = 0x00000001;
constexpr int32_t AAX_eStemFormat_Stereo = 0x00010002;
constexpr int32_t AAX_eStemFormat_None = static_cast<int32_t> (0xFF9C0000u);
constexpr int32_t AAX_eStemFormat_Any = static_cast<int32_t> (0xFFFF0000u);
