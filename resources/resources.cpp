// SPDX-License-Identifier: MIT
// Registration of the compiled-in pictures.
#include "resources.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE has to be used outside any namespace, hence the plain
// global function.
void initPexiloResources()
{
    Q_INIT_RESOURCE(pexilo_resources);
}
