#!/usr/bin/python3
"""Writes two closed, outward-oriented spheres of radius 10 as binary STL through VTK's writer:
upper.stl centred at (0, 0, 9.5) and lower.stl at (0, 0, -9.5), so that they overlap by 1 mm
around the z axis, as two jaws that bite into each other."""
import sys

import vtk

folder = sys.argv[1]
for name, z in (("upper.stl", 9.5), ("lower.stl", -9.5)):
    sphere = vtk.vtkSphereSource()
    sphere.SetCenter(0.0, 0.0, z)
    sphere.SetRadius(10.0)
    sphere.SetThetaResolution(72)
    sphere.SetPhiResolution(72)
    normals = vtk.vtkPolyDataNormals()
    normals.SetInputConnection(sphere.GetOutputPort())
    normals.AutoOrientNormalsOn()
    normals.ConsistencyOn()
    normals.SplittingOff()
    writer = vtk.vtkSTLWriter()
    writer.SetInputConnection(normals.GetOutputPort())
    writer.SetFileName(folder + "/" + name)
    writer.SetFileTypeToBinary()
    writer.Write()
