// Numbered object tables shared by every object kind (files, libraries, windows, gadgets...).
#include "toolkit/objects.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>

// ---- Module state -------------------------------------------------------------------------------

typedef std::unordered_map<const void *, const ObjectTable *> DynamicRecordMap;

// Live dynamic records of every table, so that a stale or made-up handle is refused instead of
// being dereferenced. Single-threaded like the rest of the toolkit. Never destroyed, so tables
// may still be closed while static objects are torn down at exit.
static DynamicRecordMap &dynamic_records() {
    static DynamicRecordMap *records = new DynamicRecordMap;
    return *records;
}

// ---- Record helpers -----------------------------------------------------------------------------

static ObjectLink *link_of(void *record) {
    return (ObjectLink *)record - 1;
}
static void *record_of(ObjectLink *link) {
    return link + 1;
}

static unsigned char *slot_of(const ObjectTable *t, intptr_t n) {
    return t->slots + (size_t)n * (size_t)t->record_size;
}

static int record_live(const void *record) {
    intptr_t first;
    std::memcpy(&first, record, sizeof first);
    return first != 0;
}

static int is_static_slot(const ObjectTable *t, objnum number) {
    return number >= 0 && number < t->capacity;
}

// Grows the static slots to `wanted` records; the new ones are zero. 0 when memory runs out.
static int table_grow(ObjectTable *t, intptr_t wanted) {
    size_t old_bytes = (size_t)t->capacity * (size_t)t->record_size;
    size_t new_bytes = (size_t)wanted * (size_t)t->record_size;
    unsigned char *slots = (unsigned char *)std::realloc(t->slots, new_bytes);
    if (!slots) return 0;
    std::memset(slots + old_bytes, 0, new_bytes - old_bytes);
    t->slots = slots;
    t->capacity = (int)wanted;
    return 1;
}

// ---- Table lifecycle ----------------------------------------------------------------------------

void object_table_init(ObjectTable *t, int record_size, int growth_step, ObjectFreeFn free_fn) {
    if (record_size < (int)sizeof(intptr_t)) record_size = (int)sizeof(intptr_t);
    if (growth_step < 1) growth_step = 1;
    t->record_size = record_size;
    t->growth_step = growth_step;
    t->capacity = 0;
    t->dyn_head = nullptr;
    t->dyn_tail = nullptr;
    t->free_fn = free_fn;
    t->slots = nullptr;
    table_grow(t, growth_step);
}

void object_table_close(ObjectTable *t) {
    for (intptr_t n = 0; n < t->capacity; n++) {
        if (!record_live(slot_of(t, n))) continue;
        if (t->free_fn) t->free_fn(n);
        std::memset(slot_of(t, n), 0, (size_t)t->record_size); // in case the free routine did not
    }
    while (t->dyn_head) {
        ObjectLink *oldest = t->dyn_head;
        objnum handle = (objnum)record_of(oldest);
        if (t->free_fn) t->free_fn(handle);
        if (t->dyn_head == oldest) object_release(t, handle);
    }
    std::free(t->slots);
    t->slots = nullptr;
    t->capacity = 0;
}

// ---- Creation -----------------------------------------------------------------------------------

void *object_prepare(ObjectTable *t, objnum number) {
    if (number < DYNAMIC_NUMBER || !t->slots) return nullptr;
    if (number == DYNAMIC_NUMBER) {
        ObjectLink *link = (ObjectLink *)std::calloc(1, sizeof(ObjectLink) + t->record_size);
        return link ? record_of(link) : nullptr;
    }
    // A number far beyond any sensible use would ask for huge amounts of slots: refuse it.
    if (number > OBJECT_NUMBER_LIMIT) return nullptr;
    if (number >= t->capacity && !table_grow(t, number + t->growth_step)) return nullptr;
    if (record_live(slot_of(t, number)) && t->free_fn) t->free_fn(number);
    unsigned char *slot = slot_of(t, number); // the free routine never moves the table
    std::memset(slot, 0, (size_t)t->record_size);
    return slot;
}

objnum object_commit(ObjectTable *t, objnum number, void *record) {
    if (number != DYNAMIC_NUMBER) return number;
    ObjectLink *link = link_of(record);
    link->prev = t->dyn_tail;
    link->next = nullptr;
    if (t->dyn_tail)
        t->dyn_tail->next = link;
    else
        t->dyn_head = link;
    t->dyn_tail = link;
    dynamic_records()[record] = t;
    return (objnum)record;
}

void object_abandon(ObjectTable *t, objnum number, void *record) {
    if (!record) return;
    if (number == DYNAMIC_NUMBER)
        std::free(link_of(record));
    else
        std::memset(record, 0, (size_t)t->record_size);
}

// ---- Look-up and release ------------------------------------------------------------------------

void *object_find(const ObjectTable *t, objnum number) {
    if (!t->slots) return nullptr;
    if (is_static_slot(t, number)) {
        unsigned char *slot = slot_of(t, number);
        return record_live(slot) ? slot : nullptr;
    }
    if (number <= 0) return nullptr;
    auto it = dynamic_records().find((const void *)number);
    if (it == dynamic_records().end() || it->second != t) return nullptr;
    return record_live((void *)number) ? (void *)number : nullptr;
}

void object_release(ObjectTable *t, objnum number) {
    if (is_static_slot(t, number)) {
        std::memset(slot_of(t, number), 0, (size_t)t->record_size);
        return;
    }
    auto it = dynamic_records().find((const void *)number);
    if (it == dynamic_records().end() || it->second != t) return;
    dynamic_records().erase(it);
    ObjectLink *link = link_of((void *)number);
    if (link->prev)
        link->prev->next = link->next;
    else
        t->dyn_head = link->next;
    if (link->next)
        link->next->prev = link->prev;
    else
        t->dyn_tail = link->prev;
    std::free(link);
}

// ---- Walking ------------------------------------------------------------------------------------

// The cursor is a static slot index while >= 0; afterwards it holds the complement of the next
// dynamic link (user-space addresses are positive, so the complement is negative; -1 = the end).
objnum object_next(const ObjectTable *t, intptr_t *cursor) {
    if (*cursor >= 0) {
        for (intptr_t n = *cursor; n < t->capacity; n++) {
            if (!record_live(slot_of(t, n))) continue;
            *cursor = n + 1;
            return n;
        }
        *cursor = ~(intptr_t)t->dyn_head;
    }
    ObjectLink *link = (ObjectLink *)~*cursor;
    if (!link) return -2;
    *cursor = ~(intptr_t)link->next;
    return (objnum)record_of(link);
}
