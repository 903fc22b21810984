#pragma once

// Registers the pictures under ":/assets/". Qt's build links the resource data straight into every
// program that links bankolt_assets, where it registers itself at start-up; calling this as well
// is harmless (registering twice is a no-op) and keeps the resources reachable should they ever be
// linked as a plain archive member.
void initAssets();
