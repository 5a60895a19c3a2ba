#pragma once
// Every small type and settings object of the grids, for the files that use
// most of them; a file that needs one of them includes its own header.

#include "grid/ExCheckBox.h"
#include "grid/ExGridButton.h"
#include "grid/ExObjFiles.h"
#include "grid/ExObjGrid.h"
#include "grid/ExObjLists.h"
#include "grid/ExObjOverlays.h"
#include "grid/ExObjSettings.h"
#include "grid/ExObjTypes.h"
#include "grid/ExSearchFooter.h"
