#pragma once
// A drive group: the arrays (spans, in span order) that its virtual drives share,
// with their sizes and free space.
#include "data/config/RaidElement.h"
#include "output/json/Elements.h"

class DiskGroup : public RaidElement {
 public:
    DiskGroup(RaidElementData* data, Controller* controller) : RaidElement(data, controller) {}
    ~DiskGroup() override;
    std::string toString() override;
    static RaidElement* create(RaidElementData* data, Controller* controller);

    int assignArray(Array* array);
    int getArrayList(ReArrayList** list);
    U16 getTotalArray();
    U16 getArrayBlockSize(int i);
    int isDiskGrpForeign(bool* foreign);
    int isDskGrpOptimal(bool* optimal);

    // Sizes in raw blocks (free space in extent units); 0 when they cannot be had.
    U64 getMinPDSize();
    U64 getArraySize(int i);
    U64 getTotalSize();
    U64 getArrayFreeSpace(int i);
    U64 getTotalFreeSpace();

    // The group's topology rows appended to `rows` ("DG" = dgIndex); the legend below
    // the table.
    void getDgTopology(json::Array& rows, U8 dgIndex, bool isForeign);
    std::string getlegend();

    U8 ctrlOEM = 0;

 private:
    ReArrayList* arrayListPtr_ = nullptr;
};
