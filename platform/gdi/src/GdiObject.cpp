#include "GdiObject.h"

#include "GdiHandleTable.h"

namespace
{
GdiHandleTable& LiveObjects()
{
    // Never destroyed, like the wrapper maps: an object may be deleted by a
    // static owner at exit, after this library's own statics.
    static auto* table = new GdiHandleTable;
    return *table;
}
} // namespace

GdiObject::GdiObject(enGdiKind kind) : m_kind(kind) {}

GdiObject::~GdiObject() = default;

GdiObject* GdiLookup(HGDIOBJ handle)
{
    if (!LiveObjects().Contains(handle))
        return nullptr;
    return static_cast<GdiObject*>(handle);
}

HGDIOBJ GdiRegisterObject(GdiObject* obj)
{
    LiveObjects().Insert(obj);
    return obj;
}

void GdiDestroyObject(GdiObject* obj)
{
    LiveObjects().Erase(obj);
    delete obj;
}
