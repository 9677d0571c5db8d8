// SPDX-License-Identifier: MIT
#pragma once

#include <codec_options/codec_settings.h>

#include <QString>

// What `commarea call` is asked to do: its own options, and the codec options, with the
// dialect gnucobol unless one is given.
namespace call {

struct CallOptions {
    codec_options::CodecSettings codec;
    QString module; // empty: the program is found on COB_LIBRARY_PATH
    QString program;
    QString copybookPath;
    QString input;        // empty: standard input
    bool raw = false;     // records of raw bytes in and out, rather than JSON lines
    bool changes = false; // only the fields that changed, before and after
    double timeoutSeconds = 10;
};

} // namespace call
