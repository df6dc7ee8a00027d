/*
 * Turns the outcome of a property read into a result row. Successes go into ok; failures,
 * unavailable values and missing capabilities go into err and also set failed, which these helpers
 * never clear. Ending the command bypasses both arrays and leaves its result in the walk. Row keys
 * are resolved separately, before a helper is called.
 */
#include "commands/controller/CtrlPropWalk.h"

#include <utility>

#include "commands/controller/CtrlShowRows.h"
#include "commands/controller/SwCtPrCp.h"
#include "output/rows/RowValues.h"

void CtrlPropWalk::failure(int status, const std::string& key)
{
    std::string message;
    // A copy, so the lookup does not work on the processor's own errTypeStr.
    std::string errType = cp.errTypeStr;
    // The text is looked up by the low byte, so 0x0103 is looked up as 3, while the row builder
    // gets the whole status.
    cp.getfwerrordescription(static_cast<U8>(status), message, errType);
    json::Object row;
    ctrlrows::propertyStatus(status, key, message, row, errType);
    err.Insert(std::move(row));
    failed = true;
}

void CtrlPropWalk::unavailable(const std::string& key)
{
    json::Object row;
    ctrlrows::propertyStatus(-1, key, "Unavailable", row, "CLI");
    err.Insert(std::move(row));
    failed = true;
}

void CtrlPropWalk::text(const std::string& key, const std::string& value)
{
    json::Object row;
    ctrlrows::propertyStatus(0, key, value, row, "-");
    ok.Insert(std::move(row));
}

void CtrlPropWalk::number(const std::string& key, long value)
{
    json::Object row;
    ctrlrows::propertyValue(key, value, row);
    ok.Insert(std::move(row));
}

void CtrlPropWalk::unsupported(const std::string& key, int messageId)
{
    json::Object row;
    ctrlrows::propertyStatus(255, key, rows::words()->getCliMessage(messageId), row, "CLI");
    err.Insert(std::move(row));
    failed = true;
}

void CtrlPropWalk::end(int messageId)
{
    ended = true;
    result = cp.handleOutput(-1, rows::words()->getCliMessage(messageId));
}

std::string ctrlPropKey(const CtrlPropCase& row)
{
    Resource* words = rows::words();
    // A catalogue id takes precedence; row.key is then not read.
    return row.keyMessage != 0 ? words->getCliMessage(row.keyMessage) : words->getCliMessage(0, row.key);
}
