// A program built against the installed package: it runs the transform on a
// user file that does not exist, which must fail in order and log it.
#include <paramtrans/paramtrans.h>

#include <cstdio>

int main() {
    TeskFilelog::put("consumer", "package works");
    const bool saved = transParamsToSettings("no-such-user-file.json", ".", ".");
    std::puts(saved ? "saved" : "not saved");
    return saved ? 1 : 0;
}
