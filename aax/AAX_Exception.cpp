#include "aax/AAX_Exception.h"
#include "aax/AAX_VHostServices.h"
#include <cstdarg>
#include <cstdio>

namespace AAX
{
namespace Exception
{
    Any::Any (std::string desc, std::string func, std::string ln)
        : description (std::move (desc)), function (std::move (func)), line (std::move (ln))
    {
        message = description;
        if (! function.empty())
            message += " func:" + function;
        if (! line.empty())
            message += " line:" + line;
    }

    std::string ResultError::Describe (AAX_Result code)
    {
        // The code is an int32_t: format it as one (std::to_string picks the
        // right conversion, where a printf "%ld" would read a long).
        return std::string (AAX_ResultName (code)) + " (" + std::to_string (code) + ")";
    }

    ResultError::ResultError (AAX_Result code) : Any (Describe (code)), result (code) {}
} // namespace Exception
} // namespace AAX

AAX_CheckedResult::AAX_CheckedResult (AAX_Result result) : current (result) { check(); }

AAX_CheckedResult& AAX_CheckedResult::operator= (AAX_Result result)
{
    current = result;
    check();
    return *this;
}

void AAX_CheckedResult::check()
{
    if (accepted.count (current) != 0)
        return;

    const AAX::Exception::ResultError error (current);
    lastError = current;
    current = AAX_SUCCESS;
    AAX_Trace (AAX_eTracePriorityHost_Normal, "AAX_CheckedResult - throwing %s", error.What().c_str());
    throw error;
}

AAX_Result AAX_Trace (int32_t priority, const char* format, ...)
{
    auto* services = AAX_VHostServices::Global();
    if (services == nullptr || format == nullptr)
        return AAX_SUCCESS;

    char text[512];
    va_list args;
    va_start (args, format);
    // vsnprintf always terminates inside the buffer and cuts what does not fit.
    std::vsnprintf (text, sizeof (text), format, args);
    va_end (args);
    return services->Trace (priority, text);
}
