#!/usr/bin/python3
"""Independent plane clip of a closed mesh with VTK: reads an STL file and a plane (point and
   normal), clips the mesh with vtkClipClosedSurface once on each side of the plane and prints
   the surface area and enclosed volume of both capped halves as key=value lines (front: the
   side the normal points to)."""
import sys

import vtk


def clipped(mesh, point, normal):
    plane = vtk.vtkPlane()
    plane.SetOrigin(*point)
    plane.SetNormal(*normal)
    planes = vtk.vtkPlaneCollection()
    planes.AddItem(plane)
    clip = vtk.vtkClipClosedSurface()
    clip.SetInputData(mesh)
    clip.SetClippingPlanes(planes)
    clip.Update()
    triangles = vtk.vtkTriangleFilter()
    triangles.SetInputConnection(clip.GetOutputPort())
    triangles.Update()
    mass = vtk.vtkMassProperties()
    mass.SetInputData(triangles.GetOutput())
    mass.Update()
    return mass.GetSurfaceArea(), mass.GetVolume()


def main(path, values):
    reader = vtk.vtkSTLReader()
    reader.SetFileName(path)
    reader.MergingOn()
    clean = vtk.vtkCleanPolyData()
    clean.SetInputConnection(reader.GetOutputPort())
    clean.Update()
    mesh = clean.GetOutput()
    point = values[0:3]
    normal = values[3:6]
    for name, direction in (("front", normal), ("back", [-v for v in normal])):
        area, volume = clipped(mesh, point, direction)
        print(f"{name}_area={area:.9g}")
        print(f"{name}_volume={volume:.9g}")


if __name__ == "__main__":
    main(sys.argv[1], [float(v) for v in sys.argv[2:8]])
