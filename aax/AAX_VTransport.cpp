/*
 * Forwards transport queries such as tempo, meter, play state, positions, loop and time code to
 * the host transport interface, version 1 or 2, queried from the host unknown. Calls on version 1
 * return AAX_ERROR_NULL_OBJECT when it is missing, and calls on version 2 return
 * AAX_ERROR_UNIMPLEMENTED, so a caller can tell a missing transport from an older host. When the
 * interface is missing, the output pointers are never written.
 */
#include "aax/AAX_VTransport.h"

AAX_VTransport::AAX_VTransport (IACFUnknown* host)
{
    first.query (host, IID_IAAXTransportV1);
    second.query (host, IID_IAAXTransportV2);
}

#define OXLO_FIRST(call) return first ? first->call : AAX_ERROR_NULL_OBJECT
#define OXLO_SECOND(call) return second ? second->call : AAX_ERROR_UNIMPLEMENTED

AAX_Result AAX_VTransport::GetTempo (double* a) const { OXLO_FIRST (GetTempo (a)); }
AAX_Result AAX_VTransport::GetMeter (int32_t* a, int32_t* b) const { OXLO_FIRST (GetMeter (a, b)); }
AAX_Result AAX_VTransport::IsPlaying (bool* a) const { OXLO_FIRST (IsPlaying (a)); }
AAX_Result AAX_VTransport::GetTickPosition (int64_t* a) const { OXLO_FIRST (GetTickPosition (a)); }
AAX_Result AAX_VTransport::GetLoop (bool* a, int64_t* b, int64_t* c) const { OXLO_FIRST (GetLoop (a, b, c)); }
AAX_Result AAX_VTransport::GetRealtimeSamplePosition (int64_t* a) const { OXLO_FIRST (GetRealtimeSamplePosition (a)); }
AAX_Result AAX_VTransport::GetPlayingTickPosition (int64_t* a) const { OXLO_FIRST (GetPlayingTickPosition (a)); }
AAX_Result AAX_VTransport::HostOp11 (void* a) const { OXLO_FIRST (HostOp11 (a)); }
AAX_Result AAX_VTransport::HostOp12 (void* a) const { OXLO_FIRST (HostOp12 (a)); }
AAX_Result AAX_VTransport::HostOp13 (void* a) const { OXLO_FIRST (HostOp13 (a)); }
// Timeline sample position, time code and the last two host calls need version 2.
AAX_Result AAX_VTransport::GetTimelineSamplePosition (int64_t* a) const { OXLO_SECOND (GetTimelineSamplePosition (a)); }
AAX_Result AAX_VTransport::GetTimeCode (int32_t* a, int64_t* b) const { OXLO_SECOND (GetTimeCode (a, b)); }
AAX_Result AAX_VTransport::HostOp16 (void* a) const { OXLO_SECOND (HostOp16 (a)); }
AAX_Result AAX_VTransport::HostOp17 (void* a) const { OXLO_SECOND (HostOp17 (a)); }
