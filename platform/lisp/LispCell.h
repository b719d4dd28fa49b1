#pragma once

// The engine's values: reference-counted cells. Nil is the null reference.
// Freeing never recurses: a million-item list, or a list nested as deep as
// lists may nest, goes back to the heap through a work list of its own.

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace lisp {

enum class Kind : std::uint8_t
{
    Int,
    Real,
    String,
    Symbol,
    Cons,
    Subr,
    Usubr,
    Ename,
    Pickset,
    File
};

struct Cell
{
    explicit Cell(Kind k) : kind(k) {}
    std::uint32_t refs = 0;
    Kind kind;
};

void Destroy(Cell* cell);

class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(Cell* cell) : m_cell(cell)
    {
        if (m_cell)
            ++m_cell->refs;
    }
    Ref(const Ref& other) : m_cell(other.m_cell)
    {
        if (m_cell)
            ++m_cell->refs;
    }
    Ref(Ref&& other) noexcept : m_cell(other.m_cell) { other.m_cell = nullptr; }
    Ref& operator=(const Ref& other)
    {
        Ref copy(other);
        std::swap(m_cell, copy.m_cell);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept
    {
        std::swap(m_cell, other.m_cell);
        return *this;
    }
    ~Ref()
    {
        if (m_cell && --m_cell->refs == 0)
            Destroy(m_cell);
    }
    Cell* get() const { return m_cell; }
    Cell* operator->() const { return m_cell; }
    explicit operator bool() const { return m_cell != nullptr; }
    bool IsNil() const { return m_cell == nullptr; }
    Kind kind() const { return m_cell->kind; }
    bool Is(Kind k) const { return m_cell != nullptr && m_cell->kind == k; }
    // Gives the cell up without counting it down (freeing only).
    Cell* Release()
    {
        Cell* cell = m_cell;
        m_cell = nullptr;
        return cell;
    }

private:
    Cell* m_cell = nullptr;
};

using Args = std::vector<Ref>;
class Engine;

struct IntCell : Cell
{
    explicit IntCell(std::int32_t v) : Cell(Kind::Int), value(v) {}
    std::int32_t value;
};
struct RealCell : Cell
{
    explicit RealCell(double v) : Cell(Kind::Real), value(v) {}
    double value;
};
struct StringCell : Cell
{
    explicit StringCell(std::u16string t) : Cell(Kind::String), text(std::move(t)) {}
    std::u16string text;
};
struct SymbolCell : Cell
{
    explicit SymbolCell(std::u16string n) : Cell(Kind::Symbol), name(std::move(n)) {}
    std::u16string name;
    Ref value;
};
struct ConsCell : Cell
{
    ConsCell(Ref a, Ref d, std::uint32_t n) : Cell(Kind::Cons), car(std::move(a)), cdr(std::move(d)), nesting(n) {}
    Ref car;
    Ref cdr;
    // How deep lists nest through this cell's items (1 for a list of atoms);
    // bounded, so that printing and comparing never descend further.
    std::uint32_t nesting;
};
using Function = Ref (Engine::*)(Args&);
using SpecialForm = Ref (Engine::*)(const Ref& arguments);
struct SubrCell : Cell
{
    SubrCell(std::u16string n, Function f, SpecialForm s) : Cell(Kind::Subr), name(std::move(n)), function(f), form(s)
    {}
    std::u16string name;
    Function function; // called with evaluated arguments
    SpecialForm form;  // or with the unevaluated rest of the form
};
struct UsubrCell : Cell
{
    UsubrCell() : Cell(Kind::Usubr) {}
    std::u16string name;         // empty for a lambda
    std::vector<Ref> parameters; // symbols
    std::vector<Ref> locals;     // symbols
    Ref body;                    // the list of forms
};
// An entity name or a selection set: the interface's two-word name. A
// selection set gives its name back to the interface when the last reference
// goes, through the engine that made it.
struct NameCell : Cell
{
    NameCell(Kind k, const std::int32_t n[2], Engine* o) : Cell(k), owner(o)
    {
        name[0] = n[0];
        name[1] = n[1];
    }
    std::int32_t name[2];
    Engine* owner;
};
struct FileCell : Cell
{
    FileCell(std::FILE* f, std::u16string p, bool w) : Cell(Kind::File), file(f), path(std::move(p)), writing(w) {}
    ~FileCell()
    {
        if (file)
            std::fclose(file);
    }
    std::FILE* file;
    std::u16string path;
    bool writing;
};

// The deepest lists may nest, whether read or built.
constexpr std::uint32_t kMaxNesting = 1000;

template <class T>
T* As(const Ref& r)
{
    return static_cast<T*>(r.get());
}

inline std::uint32_t Nesting(const Ref& r)
{
    return r.Is(Kind::Cons) ? As<ConsCell>(r)->nesting : 0;
}

} // namespace lisp
