// Numbered objects: every window, gadget, menu, file, image, sprite and library is addressed by a
// small number the caller chooses (>= 0) or by the handle returned for DYNAMIC_NUMBER.
#pragma once
#include <cstddef>
#include <cstdint>

#define DYNAMIC_NUMBER      (-1)
#define OBJECT_NUMBER_LIMIT 1000000 // largest static number a creation accepts

typedef intptr_t objnum; // a static number >= 0, or a handle handed out for DYNAMIC_NUMBER

typedef void (*ObjectFreeFn)(objnum number); // the kind's close/free operation

// Link words that precede every dynamically numbered record.
struct ObjectLink {
    ObjectLink *prev; // previous dynamic object of this kind (creation order)
    ObjectLink *next; // next dynamic object of this kind
};

// One table per object kind. A record's first pointer-sized word is non-zero while the object
// exists (as a rule the native handle); a zero first word marks an empty slot.
struct ObjectTable {
    int record_size;      // bytes of one record (at least sizeof(intptr_t))
    int growth_step;      // slots added when a number beyond the end is used; initial capacity
    int capacity;         // number of static slots
    ObjectLink *dyn_head; // oldest dynamic object
    ObjectLink *dyn_tail; // newest dynamic object
    ObjectFreeFn free_fn; // frees one object by its number, or nullptr
    unsigned char *slots; // capacity * record_size bytes, zero-filled
};

void object_table_init(ObjectTable *t, int record_size, int growth_step, ObjectFreeFn free_fn);
// Frees every live object (static slots in ascending number, then dynamic ones in creation
// order) and releases the table's memory.
void object_table_close(ObjectTable *t);

// Creation, step 1: returns a zero-filled record for `number`. A static number already in use is
// freed first with the kind's free routine; a number beyond the end grows the table. For
// DYNAMIC_NUMBER a fresh record is allocated (not yet linked). Returns nullptr for numbers < -1
// or above OBJECT_NUMBER_LIMIT.
void *object_prepare(ObjectTable *t, objnum number);
// Creation, step 2 (success): links a dynamic record; returns its handle (the record address) for
// DYNAMIC_NUMBER, else `number`. The caller must have set the record's first word non-zero.
objnum object_commit(ObjectTable *t, objnum number, void *record);
// Creation, step 2 (failure): zeroes a static slot or releases a prepared dynamic record.
void object_abandon(ObjectTable *t, objnum number, void *record);

// The live record of `number` (static slot or dynamic handle), or nullptr. NOTE: a slot pointer
// is valid only until the next creation in the same table (the table may grow and move).
void *object_find(const ObjectTable *t, objnum number);
// Zeroes a static slot or unlinks and frees a dynamic record. Does not call the free routine.
void object_release(ObjectTable *t, objnum number);

// Walks every live object: static in ascending number, then dynamic in creation order.
// Returns the number or handle of each, then -2 when done. `cursor` starts at 0.
objnum object_next(const ObjectTable *t, intptr_t *cursor);
