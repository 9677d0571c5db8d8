// SPDX-License-Identifier: MIT
#include "components/registration.h"

#include "components/buffer.h"
#include "components/program.h"
#include "components/sample.h"
#include "components/test_suite.h"

// Adds the four component classes to the registry, each under the ProgID its header defines; a
// further component needs an add of its own here.
void registerComponents(automation::Registry &registry) {
    registry.add<Sample>(QString::fromLatin1(kSampleProgId));
    registry.add<Buffer>(QString::fromLatin1(kBufferProgId));
    registry.add<Program>(QString::fromLatin1(kProgramProgId));
    registry.add<TestSuite>(QString::fromLatin1(kTestSuiteProgId));
}
