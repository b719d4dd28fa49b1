#pragma once

// Classification of DXF group codes and result-buffer value types.
namespace OdDxfCode {

// The order is relied upon: Point is 9.
enum Type
{
    Unknown = 0,
    Name,
    String,
    Bool,
    Integer8,
    Integer16,
    Integer32,
    Double,
    Angle,
    Point,
    BinaryChunk,
    LayerName,
    Handle,
    ObjectId,
    SoftPointerId,
    HardPointerId,
    SoftOwnershipId,
    HardOwnershipId,
    Integer64
};

// Group codes by the ranges of the DXF reference; value-type codes 5001-5010
// as their value types.
Type _getType(int code);
inline Type getType(int code)
{
    return _getType(code);
}

} // namespace OdDxfCode
