// The error box behind Guarded: kept apart from the application object, so
// that the controls need only this small header to guard their handlers.
#include "platform/vcl/Guard.h"

#include "platform/vcl/TApplication.h"

void vcl_detail::ShowCurrentException() { TApplication::HandleException(); }
