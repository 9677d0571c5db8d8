// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The example programs that come with the program: in examples/ beside it in the build tree,
// or in lib/commarea-demo/examples/ of an installed tree, wherever its prefix.
namespace runner {

// The example's path, or empty when it is in neither place.
QString shippedExample(const QString &fileName);

} // namespace runner
