#!/usr/bin/python3
"""Writes one closed, outward-oriented jaw-like mesh (a torus) through other programs' writers:
VTK's binary STL, binary PLY and OBJ writers and meshio's OBJ and ASCII PLY writers. Prints VTK's
enclosed volume (vtkMassProperties) of the mesh for the test to compare with."""
import sys

import meshio
import numpy as np
import vtk
from vtk.util.numpy_support import vtk_to_numpy

folder = sys.argv[1]
torus = vtk.vtkParametricTorus()
torus.SetRingRadius(25)
torus.SetCrossSectionRadius(5)
source = vtk.vtkParametricFunctionSource()
source.SetParametricFunction(torus)
source.SetUResolution(90)
source.SetVResolution(30)
triangles = vtk.vtkTriangleFilter()
triangles.SetInputConnection(source.GetOutputPort())
# The seam's points differ in the last bits: joined within a tolerance, then the cells that
# the join collapsed are dropped, so that the surface is closed and can be oriented.
clean = vtk.vtkCleanPolyData()
clean.SetInputConnection(triangles.GetOutputPort())
clean.SetTolerance(1e-6)
solid = vtk.vtkTriangleFilter()
solid.SetInputConnection(clean.GetOutputPort())
solid.PassLinesOff()
solid.PassVertsOff()
normals = vtk.vtkPolyDataNormals()
normals.SetInputConnection(solid.GetOutputPort())
normals.AutoOrientNormalsOn()
normals.ConsistencyOn()
normals.SplittingOff()
normals.ComputePointNormalsOff()
normals.Update()
mesh = normals.GetOutput()

for writer, name in ((vtk.vtkSTLWriter(), "vtk.stl"), (vtk.vtkPLYWriter(), "vtk.ply"), (vtk.vtkOBJWriter(), "vtk.obj")):
    writer.SetFileName(folder + "/" + name)
    writer.SetInputData(mesh)
    if hasattr(writer, "SetFileTypeToBinary"):
        writer.SetFileTypeToBinary()
    writer.Write()

points = vtk_to_numpy(mesh.GetPoints().GetData()).astype(np.float32)
cells = vtk_to_numpy(mesh.GetPolys().GetData()).reshape(-1, 4)[:, 1:]
exported = meshio.Mesh(points, [("triangle", cells)])
meshio.write(folder + "/meshio.obj", exported)
meshio.write(folder + "/meshio.ply", exported, file_format="ply", binary=False)

mass = vtk.vtkMassProperties()
mass.SetInputData(mesh)
mass.Update()
print(f"{mass.GetVolume():.9g}")
