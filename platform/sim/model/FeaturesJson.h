#pragma once
// The controller-wide features of the model (Features.h) in JSON, under the
// controller's "features" key: read strictly from a description or a state file,
// written whole.
#include "platform/sim/model/KeyTable.h"

const SimKeyTable<SimFeatures>& simFeatureKeys();
// A salted digest's keys, wherever the model keeps a secret.
const SimKeyTable<SimSecret>& simSecretKeys();
// The tables of the features' objects, for the test that walks every table.
void simFeatureKeyTables(std::vector<SimKeyTableView>& out);
