/*
 * Implements the automation delegate as a thin forwarder. The constructor asks the controller for
 * the host's version 1 automation interface. Each method then passes its arguments to that
 * interface, or returns AAX_ERROR_NULL_OBJECT when the query gave nothing.
 */
#include "aax/AAX_VAutomationDelegate.h"

AAX_VAutomationDelegate::AAX_VAutomationDelegate (IACFUnknown* controller)
{
    first.query (controller, IID_IAAXAutomationDelegateV1);
}

// All seven forwarders share this macro, so a missing host interface always yields one error code
// and never a call through null.
#define OXLO_FIRST(call) return first ? first->call : AAX_ERROR_NULL_OBJECT

AAX_Result AAX_VAutomationDelegate::RegisterParameter (AAX_CParamID id) { OXLO_FIRST (RegisterParameter (id)); }
AAX_Result AAX_VAutomationDelegate::UnregisterParameter (AAX_CParamID id) { OXLO_FIRST (UnregisterParameter (id)); }
AAX_Result AAX_VAutomationDelegate::PostSetValueRequest (AAX_CParamID id, double v) const { OXLO_FIRST (PostSetValueRequest (id, v)); }
AAX_Result AAX_VAutomationDelegate::PostCurrentValue (AAX_CParamID id, double v) const { OXLO_FIRST (PostCurrentValue (id, v)); }
AAX_Result AAX_VAutomationDelegate::PostTouchRequest (AAX_CParamID id) { OXLO_FIRST (PostTouchRequest (id)); }
AAX_Result AAX_VAutomationDelegate::PostReleaseRequest (AAX_CParamID id) { OXLO_FIRST (PostReleaseRequest (id)); }
AAX_Result AAX_VAutomationDelegate::HostOp10 (void* d) { OXLO_FIRST (HostOp10 (d)); }
