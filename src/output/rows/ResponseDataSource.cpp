#include "output/rows/ResponseDataSource.h"

ResponseDataSource* ResponseDataSource::current_ = nullptr;
