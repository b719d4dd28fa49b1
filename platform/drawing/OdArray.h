/*
 * Gives std::vector and std::list the operation names platform callers use, with lengths as
 * unsigned int. The named index operations of OdArray check their range, through checkIndex or a
 * test of their own, before the vector is touched. The inherited operator[] and iterators stay
 * std::vector's own and check nothing. Many changing methods return the array itself so that calls
 * can be chained.
 */
#pragma once

#include "platform/drawing/OdError.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <list>
#include <vector>

// GCC 12 at -O2 reports impossible over-reads inside std::vector's own
// growth code when it is inlined here (a known false positive); the
// suppression covers only these wrappers.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif

// A value array with the operation names platform callers use. Copies are
// independent (first-write sharing is invisible to callers). Index errors
// throw OdError_InvalidIndex.
template <class T>
class OdArray : public std::vector<T>
{
    using Base = std::vector<T>;

public:
    using size_type = unsigned int;
    using Base::Base;
    OdArray() = default;
    OdArray(std::initializer_list<T> values) : Base(values) {}
    // Inheriting the base constructors does not bring in the base's copy and move constructors, so
    // a plain std::vector needs these two to convert.
    OdArray(const Base& values) : Base(values) {}
    OdArray(Base&& values) : Base(std::move(values)) {}

    size_type length() const { return static_cast<size_type>(Base::size()); }
    size_type logicalLength() const { return length(); }
    size_type physicalLength() const { return static_cast<size_type>(Base::capacity()); }
    bool isEmpty() const { return Base::empty(); }

    // Answers the index of the appended element.
    size_type append(const T& value)
    {
        Base::push_back(value);
        return length() - 1;
    }
    // Unlike the single-value append, this answers the array for chaining, not an index.
    OdArray& append(const OdArray& other)
    {
        Base::insert(Base::end(), other.begin(), other.end());
        return *this;
    }
    T& append()
    {
        // The new element is value-initialised, so a number starts at 0. The reference answered
        // holds until the vector next reallocates.
        Base::emplace_back();
        return Base::back();
    }

    // Hides std::vector::at, so a bad index gives OdError_InvalidIndex instead of
    // std::out_of_range.
    T& at(size_type index)
    {
        checkIndex(index);
        return Base::operator[](index);
    }
    const T& at(size_type index) const
    {
        checkIndex(index);
        return Base::operator[](index);
    }
    const T& getAt(size_type index) const { return at(index); }
    OdArray& setAt(size_type index, const T& value)
    {
        at(index) = value;
        return *this;
    }
    T& first() { return at(0); }
    const T& first() const { return at(0); }
    // On an empty array length() - 1 wraps to 4294967295, which is not below a length of 0, so
    // at() throws.
    T& last() { return at(length() - 1); }
    const T& last() const { return at(length() - 1); }

    // index == length() appends.
    OdArray& insertAt(size_type index, const T& value)
    {
        if (index > length())
            throw OdError_InvalidIndex();
        Base::insert(Base::begin() + index, value);
        return *this;
    }
    OdArray& removeAt(size_type index)
    {
        checkIndex(index);
        Base::erase(Base::begin() + index);
        return *this;
    }
    // Both ends are included: removeSubArray(1, 3) on five elements removes three and leaves the
    // old elements 0 and 4.
    OdArray& removeSubArray(size_type start, size_type end)
    {
        if (start > end || end >= length())
            throw OdError_InvalidIndex();
        // erase takes a half-open range, hence the + 1.
        Base::erase(Base::begin() + start, Base::begin() + end + 1);
        return *this;
    }
    // Removes the first element equal to `value` at or after `start`.
    bool remove(const T& value, size_type start = 0)
    {
        size_type index = 0;
        if (!find(value, index, start))
            return false;
        removeAt(index);
        return true;
    }
    OdArray& removeFirst() { return removeAt(0); }
    OdArray& removeLast() { return removeAt(length() - 1); }
    // `foundAt` is written only on success. A `start` at or past the end simply finds nothing.
    bool find(const T& value, size_type& foundAt, size_type start = 0) const
    {
        for (size_type i = start; i < length(); ++i)
            if (Base::operator[](i) == value) {
                foundAt = i;
                return true;
            }
        return false;
    }
    bool contains(const T& value, size_type start = 0) const
    {
        size_type ignored = 0;
        return find(value, ignored, start);
    }
    // Shrinking destroys the tail; growing adds value-initialised elements.
    OdArray& setLogicalLength(size_type length)
    {
        Base::resize(length);
        return *this;
    }
    // A length below the current one drops elements first. reserve never lowers the capacity, so
    // ten elements in a capacity of ten, set to 4, leave four elements and a physicalLength() of
    // 10.
    OdArray& setPhysicalLength(size_type length)
    {
        if (length < this->length())
            Base::resize(length);
        Base::reserve(length);
        return *this;
    }
    OdArray& removeAll()
    {
        // The capacity is kept, so refilling up to the old size does not allocate.
        Base::clear();
        return *this;
    }
    OdArray& reverse()
    {
        std::reverse(Base::begin(), Base::end());
        return *this;
    }
    // The pointer is invalid once the vector reallocates, so fetch it again after growing the
    // array.
    T* asArrayPtr() { return Base::data(); }
    const T* asArrayPtr() const { return Base::data(); }
    const T* getPtr() const { return Base::data(); }

private:
    void checkIndex(size_type index) const
    {
        if (index >= length())
            throw OdError_InvalidIndex();
    }
};

// A linked list with the names platform callers use.
template <class T>
class OdList : public std::list<T>
{
    using Base = std::list<T>;

public:
    using Base::Base;
    OdList() = default;
    OdList(std::initializer_list<T> values) : Base(values) {}

    bool isEmpty() const { return Base::empty(); }
    unsigned int length() const { return static_cast<unsigned int>(Base::size()); }
    void append(const T& value) { Base::push_back(value); }
};

#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif
