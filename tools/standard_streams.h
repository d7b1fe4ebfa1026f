// The tool's standard streams, made safe before the call.
#pragma once

namespace paramtrans_tool {

// Opens the null device on each of standard input, output and error that is
// closed, so that no file the call opens (the log, above all) takes its place
// and receives prints meant for the stream; and makes a print into a pipe
// whose reader has gone fail instead of ending the process.
void prepareStandardStreams();

}  // namespace paramtrans_tool
