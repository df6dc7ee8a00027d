// The small elements of the graph: drive, virtual drive, span, spare and drive group
// links, and the spare's description.
#include <cstdio>
#include <cstring>

#include "data/config/Array.h"
#include "data/config/DiskGroup.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/Span.h"
#include "data/config/Spare.h"
#include "data/config/VirtualDisk.h"
#include "output/messages/Resource.h"

// The same object goes to the base, which deletes it, and into pdDataPtr_, which keeps the drive
// type so that calls need no cast. Do not delete it here as well.
PhysicalDevice::PhysicalDevice(PdData* data, Controller* controller) : RaidElement(data, controller), pdDataPtr_(data)
{
}

// On null the data has not been taken over and still belongs to the caller, and the factory goes
// on to its next creator.
RaidElement* PhysicalDevice::create(RaidElementData* data, Controller* controller)
{
    auto* pd = dynamic_cast<PdData*>(data);
    return pd ? new PhysicalDevice(pd, controller) : nullptr;
}

// Either branch ends the text with a newline, since Spare::toString closes with one.
std::string PhysicalDevice::toString()
{
    return pdDataPtr_->toString() + (sparePtr_ ? sparePtr_->toString() : std::string("\n"));
}

int PhysicalDevice::assignArray(Array* array)
{
    arrayPtr_ = array;
    return 0;
}

// Returns 0 even when no array was assigned, so callers must test the pointer. Span::getArray
// answers -1 in that case.
int PhysicalDevice::getArray(Array** array)
{
    *array = arrayPtr_;
    return 0;
}

int PhysicalDevice::assignSpare(Spare* spare)
{
    sparePtr_ = spare;
    return 0;
}

// A drive without a spare link is no error: the result is 0 and the object stays as it was.
int PhysicalDevice::getSpareInfo(json::Object& out)
{
    return sparePtr_ ? sparePtr_->SpareInfo(out) : 0;
}

// Data of another kind is refused: the element would call through the wrong interface.
RaidElement* VirtualDisk::create(RaidElementData* data, Controller* controller)
{
    auto* vd = dynamic_cast<VdData*>(data);
    return vd ? new VirtualDisk(vd, controller) : nullptr;
}

// getDedHspList caches the list it builds here, so the list lives as long as the virtual drive and
// callers must not delete it.
VirtualDisk::~VirtualDisk()
{
    delete dedHspListPtr_;
}

// One foreign array is enough to make the virtual drive foreign. The output is written only when 0
// is returned; a span without an array, or a failed lookup, ends the scan with an error and leaves
// it alone.
int VirtualDisk::isVdForeign(bool* foreign)
{
    SpanList* spans = nullptr;
    int status = getSpanList(&spans);
    if (status != 0) {
        return status;
    }
    if (spans == nullptr) {
        return -1;
    }
    Array* asked = nullptr;
    for (U16 i = 0; i < spans->getCount(); ++i) {
        Span* span = spans->get(i);
        if (span == nullptr) {
            return -1;
        }
        Array* array = nullptr;
        status = span->getArray(&array);
        if (status != 0) {
            return status;
        }
        if (array == nullptr) {
            return -1;
        }
        // Spans one after another on one array (only a firmware that repeats its
        // records sends them) ask the same question of the same drives.
        if (array == asked) {
            continue;
        }
        // Only the previous array is remembered: spans on arrays 0, 0, 1 ask two arrays, while 0,
        // 1, 0 would ask three times.
        asked = array;
        bool missing = false;
        status = array->isArrMissing(&missing);
        if (status != 0) {
            return status;
        }
        // A missing array is not asked whether it is foreign, so it cannot decide the answer.
        if (!missing) {
            bool arrayForeign = false;
            if (array->isArrForeign(&arrayForeign) == 0 && arrayForeign) {
                *foreign = true;
                return 0;
            }
        }
    }
    *foreign = false;
    return 0;
}

// Gathers the spares of the arrays under this virtual drive's spans and keeps the result for later
// calls. Spares assigned after a non-empty list was cached therefore do not show up in it.
int VirtualDisk::getDedHspList(SpareList** list)
{
    if (dedHspListPtr_ != nullptr) {
        *list = dedHspListPtr_;
        return 0;
    }
    int status = 0;
    auto* found = new SpareList(4);
    SpanList* spans = nullptr;
    if (getSpanList(&spans) == 0 && spans != nullptr) {
        for (U16 i = 0; i < spans->getCount(); ++i) {
            Array* array = nullptr;
            status = spans->get(i) ? spans->get(i)->getArray(&array) : -1;
            if (status != 0 || array == nullptr) {
                continue;
            }
            SpareList* spares = nullptr;
            status = array->getSpareList(&spares);
            if (spares == nullptr) {
                continue;
            }
            for (U16 s = 0; s < spares->getCount(); ++s) {
                PhysicalDevice* pd = nullptr;
                U16 id = 0;
                // The order matters: Spare::getPd succeeds only with a non-null drive, so pd may
                // be used in the second test. An unreadable spare is passed over and the others
                // are still collected.
                if (spares->get(s) == nullptr || (status = spares->get(s)->getPd(&pd)) != 0 ||
                    (status = pd->getDeviceId(&id)) != 0) {
                    continue;
                }
                // A spare may protect several arrays and is then met once per array. Drives are
                // compared by device id: if arrays 0 and 1 both list drive 12, the second meeting
                // finds it and adds nothing.
                bool listed = false;
                for (U16 k = 0; k < found->getCount() && !listed; ++k) {
                    PhysicalDevice* other = nullptr;
                    U16 otherId = 0;
                    listed = found->get(k)->getPd(&other) == 0 && other->getDeviceId(&otherId) == 0 && otherId == id;
                }
                if (!listed) {
                    found->add(spares->get(s));
                }
            }
        }
    }
    // An empty result is handed out as null and not cached, so the next call searches again.
    if (found->getCount() == 0) {
        delete found;
        *list = nullptr;
    } else {
        dedHspListPtr_ = found;
        *list = found;
    }
    return status;
}

RaidElement* Span::create(RaidElementData* data, Controller* controller)
{
    auto* span = dynamic_cast<SpanData*>(data);
    return span ? new Span(span, controller) : nullptr;
}

// Status 0 guarantees a non-null array, which spares callers a second test.
int Span::getArray(Array** array)
{
    if (arrayPtr_ == nullptr) {
        return -1;
    }
    *array = arrayPtr_;
    return 0;
}

// Any non-zero field value counts as yes. Without a record the output is untouched, so callers
// preset it.
int SpareDataQki::isEnclAffinity(bool* affinity)
{
    if (qkSparePtr_ == nullptr) {
        return -1;
    }
    *affinity = qk8GetField(qkSparePtr_, kQk8SpareFields[1]) != 0;
    return 0;
}

RaidElement* Spare::create(RaidElementData* data, Controller* controller)
{
    auto* spare = dynamic_cast<SpareData*>(data);
    return spare ? new Spare(spare, controller) : nullptr;
}

Spare::~Spare()
{
    delete arrayListPtr_;
}

int Spare::assignPd(PhysicalDevice* pd)
{
    pdPtr_ = pd;
    return 0;
}

// The list is created with the first array, and its mere existence is what makes a spare
// dedicated: SpareInfo and toString call a spare without one global. Creating it early would
// change what they report.
int Spare::assignArray(Array* array)
{
    if (arrayListPtr_ == nullptr) {
        arrayListPtr_ = new ReArrayList(4);
    }
    arrayListPtr_->add(array);
    return 0;
}

int Spare::getPd(PhysicalDevice** pd)
{
    if (pdPtr_ == nullptr) {
        return -1;
    }
    *pd = pdPtr_;
    return 0;
}

// A global spare has no list and gives -1.
int Spare::getArrayList(ReArrayList** list)
{
    if (arrayListPtr_ == nullptr) {
        return -1;
    }
    *list = arrayListPtr_;
    return 0;
}

namespace {

// The wording in force; the default one before the dispatcher chose.
Resource* words()
{
    return gResStr ? gResStr : Resource::getInstance();
}

// The references of the protected arrays, joined by ", "; an array whose reference
// cannot be read (a missing one) is left out.
std::string protectedArrays(ReArrayList* arrays)
{
    std::string text;
    for (U16 i = 0; i < arrays->getCount(); ++i) {
        U16 ref = 0;
        if (arrays->get(i) == nullptr || arrays->get(i)->getArrRef(&ref) != 0) {
            continue;
        }
        // The separator depends on the text so far, not on the index, so a skipped array leaves no
        // stray comma: references 0, unreadable, 2 give "0, 2".
        if (!text.empty()) {
            text += ", ";
        }
        text += std::to_string(ref);
    }
    return text;
}

}  // namespace

int Spare::SpareInfo(json::Object& o)
{
    // Holds 24 characters and the terminator. "Dedicated " takes 10, leaving 14 for the resource
    // word; snprintf cuts a longer one.
    char type[25];
    std::snprintf(type, sizeof type, arrayListPtr_ ? "Dedicated %s" : "Global %s", words()->STR_OBJ_SPARE);
    o["Type"] = json::String(type);
    bool affinity = false;
    // The status is ignored on purpose of the preset: when the record cannot answer, false stands
    // and "No" is shown.
    isEnclAffinity(&affinity);
    o["Enclosure Affinity"] = json::String(affinity ? "Yes" : "No");
    if (arrayListPtr_ != nullptr) {
        std::string arrays = protectedArrays(arrayListPtr_);
        // Caps the text at 255 characters. With two-digit references 64 arrays need 254 and fit,
        // while 65 need 258 and are cut.
        if (arrays.size() > 255) {
            arrays.resize(255);
        }
        o["Dedicated Array(s)"] = json::String(arrays);
    }
    return 0;
}

std::string Spare::toString()
{
    std::string text = std::string(words()->STR_OBJ_HOTSPARE) + " Information: \n";
    text += "Type: ";
    text += arrayListPtr_ ? "Dedicated" : "Global";
    bool affinity = false;
    // Affinity is mentioned only when the query succeeds and says yes; a failure reads like no
    // affinity.
    if (isEnclAffinity(&affinity) == 0 && affinity) {
        text += ", with enclosure affinity";
    }
    if (arrayListPtr_ != nullptr) {
        text += "Array #: " + protectedArrays(arrayListPtr_);
    }
    return text + "\n";
}

// Takes data of any kind, unlike the other creators here, so the type code alone selects it and it
// does not return null.
RaidElement* DiskGroup::create(RaidElementData* data, Controller* controller)
{
    return new DiskGroup(data, controller);
}

DiskGroup::~DiskGroup()
{
    delete arrayListPtr_;
}

// The number printed is the count of assigned arrays. A group without any gives an empty string.
std::string DiskGroup::toString()
{
    if (arrayListPtr_ == nullptr) {
        return {};
    }
    char text[40];
    std::snprintf(text, sizeof text, "Number of Spans: %d\n", arrayListPtr_->getCount());
    return text;
}

// Arrays are appended in call order without a check for duplicates, and that order is the index
// getArrayBlockSize takes.
int DiskGroup::assignArray(Array* array)
{
    if (arrayListPtr_ == nullptr) {
        arrayListPtr_ = new ReArrayList(4);
    }
    arrayListPtr_->add(array);
    return 0;
}

int DiskGroup::getArrayList(ReArrayList** list)
{
    if (arrayListPtr_ == nullptr) {
        return -1;
    }
    *list = arrayListPtr_;
    return 0;
}

U16 DiskGroup::getTotalArray()
{
    return arrayListPtr_ ? arrayListPtr_->getCount() : 0;
}

// 0 stands for every case without an answer: no list, an index out of range, an empty entry or a
// failed query.
U16 DiskGroup::getArrayBlockSize(int i)
{
    U16 blockSize = 0;
    // The range is tested on the int before the cast to U16; otherwise index 65536 would wrap to 0
    // and answer for the first array.
    if (arrayListPtr_ == nullptr || i < 0 || i >= arrayListPtr_->getCount() || arrayListPtr_->get(i) == nullptr ||
        arrayListPtr_->get(static_cast<U16>(i))->getArrBlockSize(&blockSize) != 0) {
        return 0;
    }
    return blockSize;
}

// Stops at the first foreign array and passes over missing ones. Unlike VirtualDisk::isVdForeign,
// a failed query does not end the scan, so a later array can still settle the answer.
int DiskGroup::isDiskGrpForeign(bool* foreign)
{
    if (arrayListPtr_ == nullptr) {
        return -1;
    }
    int status = 0;
    for (U16 i = 0; i < arrayListPtr_->getCount(); ++i) {
        Array* array = arrayListPtr_->get(i);
        if (array == nullptr) {
            continue;
        }
        bool missing = false;
        status = array->isArrMissing(&missing);
        if (status == 0 && missing) {
            continue;
        }
        bool arrayForeign = false;
        status = array->isArrForeign(&arrayForeign);
        if (status == 0 && arrayForeign) {
            *foreign = true;
            return 0;
        }
    }
    *foreign = false;
    return status;
}

// The group counts as optimal until an array reports otherwise. An empty entry or a failed query
// does not count against it; only a group without a list gives -1.
int DiskGroup::isDskGrpOptimal(bool* optimal)
{
    if (arrayListPtr_ == nullptr) {
        return -1;
    }
    *optimal = true;
    for (U16 i = 0; i < arrayListPtr_->getCount(); ++i) {
        bool arrayOptimal = true;
        if (arrayListPtr_->get(i) && arrayListPtr_->get(i)->isArrOptimal(&arrayOptimal) == 0 && !arrayOptimal) {
            *optimal = false;
            break;
        }
    }
    return 0;
}
