/*
 * Sets the app's two folders on construction and resets them on destruction.
 */
#include "support/ScopedAppFolders.h"

#include "engine/services/AppFolders.h"

namespace Test {

ScopedAppFolders::ScopedAppFolders() { Engine::AppFolders::Configure(dataFolder(), configFolder()); }

ScopedAppFolders::~ScopedAppFolders() { Engine::AppFolders::Reset(); }

}  // namespace Test
