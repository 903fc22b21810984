/*
 * Registers the compiled-in picture resources with Qt's resource system.
 */
#include "assets/assets.h"

#include <QtGlobal>

void initAssets() {
    Q_INIT_RESOURCE(bankolt_assets);
}
