#include "standard_streams.h"

namespace paramtrans_tool {

// Nothing to do: the log is opened as a handle, never as a standard stream's
// descriptor, and a print into a closed pipe fails without a signal.
void prepareStandardStreams() {}

}  // namespace paramtrans_tool
