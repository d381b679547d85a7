#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// What the fuzz targets share.
namespace koriv::fuzz {

// Silences Qt's messages: the readers warn about every input they refuse,
// which is nearly every input a fuzzer tries.
void quietQt();

// The input as a QByteArray over the fuzzer's own bytes, never copied.
QByteArray bytesOf(const uint8_t *data, size_t size);

// Stops the run as a crash: an input broke a promise of the code under test,
// which libFuzzer then saves and reports.
[[noreturn]] void broken(const char *promise);

} // namespace koriv::fuzz

// Reports a broken promise as a crash, naming it.
#define KORIV_FUZZ_EXPECT(condition) \
    ((condition) ? void() : koriv::fuzz::broken(#condition))
