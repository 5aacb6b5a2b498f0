#pragma once

// Exceptions used inside the layer; every entry point catches them and turns
// them into result codes.

#include "aax/AAX_Types.h"
#include <set>
#include <string>

namespace AAX
{
namespace Exception
{
    class Any
    {
    public:
        explicit Any (std::string description, std::string function = {}, std::string line = {});
        virtual ~Any() = default;

        const std::string& Desc() const noexcept { return description; }
        /** The description, followed by " func:" and " line:" parts when those are set. */
        const std::string& What() const noexcept { return message; }

    private:
        std::string description, function, line, message;
    };

    class ResultError : public Any
    {
    public:
        explicit ResultError (AAX_Result result);
        AAX_Result Result() const noexcept { return result; }

        /** "<name> (<code>)", as in AAX_ERROR_NULL_OBJECT (-20004). */
        static std::string Describe (AAX_Result result);

    private:
        AAX_Result result;
    };
} // namespace Exception
} // namespace AAX

/** A result that throws AAX::Exception::ResultError, after tracing it, as
    soon as it holds a code outside the accepted set (here only success). */
class AAX_CheckedResult
{
public:
    AAX_CheckedResult (AAX_Result result = AAX_SUCCESS);
    AAX_CheckedResult& operator= (AAX_Result result);

    AAX_Result Current() const noexcept { return current; }
    AAX_Result LastError() const noexcept { return lastError; }

private:
    void check();

    AAX_Result current = AAX_SUCCESS;
    AAX_Result lastError = AAX_SUCCESS;
    std::set<AAX_Result> accepted { AAX_SUCCESS };
};

/** Sends printf-formatted text to the host's trace service. Does nothing and
    returns 0 while no host services exist; texts longer than 511 characters
    are cut. */
AAX_Result AAX_Trace (int32_t priority, const char* format, ...)
#if defined(__GNUC__)
    __attribute__ ((format (printf, 2, 3)))
#endif
    ;
