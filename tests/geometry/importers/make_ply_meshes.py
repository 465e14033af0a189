#!/usr/bin/python3
"""Writes one small coloured mesh as PLY through two other programs' writers: meshio (ASCII
and binary little-endian) and VTK's vtkPLYWriter (binary little-endian and big-endian).
Prints the mesh (points, triangles, colours) as JSON for the test to compare with."""
import json
import sys

import meshio
import numpy as np
import vtk

folder = sys.argv[1]
points = np.array([[1.5, -2.25, 3.0], [-4.0, 0.5, 1.25], [0.0, 6.5, -2.0],
                   [2.75, 1.0, 8.5], [-1.0, -3.5, -4.25], [5.0, 2.0, 0.125]], dtype=np.float32)
triangles = np.array([[0, 1, 2], [0, 2, 3], [1, 4, 2], [3, 2, 5], [4, 5, 0]], dtype=np.int32)
colors = np.array([[255, 0, 0], [0, 255, 0], [0, 0, 255],
                   [255, 255, 0], [10, 20, 30], [128, 64, 32]], dtype=np.uint8)

mesh = meshio.Mesh(points, [("triangle", triangles)],
                   point_data={"red": colors[:, 0], "green": colors[:, 1], "blue": colors[:, 2]})
meshio.write(folder + "/meshio_ascii.ply", mesh, file_format="ply", binary=False)
meshio.write(folder + "/meshio_le.ply", mesh, file_format="ply", binary=True)

poly = vtk.vtkPolyData()
vtk_points = vtk.vtkPoints()
vtk_points.SetDataTypeToFloat()
for p in points:
    vtk_points.InsertNextPoint(*[float(c) for c in p])
cells = vtk.vtkCellArray()
for t in triangles:
    cells.InsertNextCell(3)
    for i in t:
        cells.InsertCellPoint(int(i))
poly.SetPoints(vtk_points)
poly.SetPolys(cells)
rgb = vtk.vtkUnsignedCharArray()
rgb.SetName("RGB")
rgb.SetNumberOfComponents(3)
for c in colors:
    rgb.InsertNextTuple3(*[int(v) for v in c])
poly.GetPointData().SetScalars(rgb)
for name, big in (("vtk_le.ply", False), ("vtk_be.ply", True)):
    writer = vtk.vtkPLYWriter()
    writer.SetFileName(folder + "/" + name)
    writer.SetInputData(poly)
    writer.SetFileTypeToBinary()
    if big:
        writer.SetDataByteOrderToBigEndian()
    else:
        writer.SetDataByteOrderToLittleEndian()
    writer.SetArrayName("RGB")
    writer.SetColorModeToDefault()
    writer.Write()

print(json.dumps({"points": points.tolist(), "triangles": triangles.tolist(), "colors": colors.tolist()}))
