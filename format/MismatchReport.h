// One mismatch of the block stack as a structure report item.
#pragma once

#include <vector>

#include "format/BlockStack.h"
#include "format/Structure.h"

// The report of m, whose blocks are indexes into blocks; lines counted from 1.
StructureReport ReportOf(const BlockMismatch& m, const std::vector<OutlineBlock>& blocks);
