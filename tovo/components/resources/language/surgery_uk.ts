<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uk">
<context>
    <name>Axis</name>
    <message>
        <source>Axial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Coronal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sagittal</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Geometry</name>
    <message>
        <source>Can&apos;t find texture image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object %1 has texture coordinates data but there is no actual texture file associated.
Select texture image manually?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open texture file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image files (*.png *.jpg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>implant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Distance between point %1 and %2 is
    %3 mm on first compared study
    %4 mm on second compared study

Please check if points are picked correctly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Distance between point %1 and %2 is
    %3 mm on Tovo model
    %4 mm on volume data (DICOM files)

Please check if points are picked correctly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suspicious points</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImplantsLibraryActionsGenerator</name>
    <message>
        <source>Create new implant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit implant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove implant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export library</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImplantsTabActionsGenerator</name>
    <message>
        <source>Import scan bodies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add scan body</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove scan body</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LayerContainer</name>
    <message>
        <source>Updating textures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Creating 3D object</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainActionsGenerator</name>
    <message>
        <source>Import DICOM files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import XRay file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save study</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save study as</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import maxilla 3D model file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import mandible 3D model file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import 3D model file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create ISO file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload as Tovo model file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open study</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open study for comparison</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show volume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show outline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show planes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show MIP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show good volume quality</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show 3D objects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show occlusion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update occlusion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show occlusion contact</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show collisions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DICOM view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panoramic view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Superimposition view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Four views</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Two views</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Occlusion view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Single</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotate object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pan object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scale object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pan pivot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show / Hide all tabs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swap DICOMs right with left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swap DICOMs head with foot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swap DICOMs anterior with posterior</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beige</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grey</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open model file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open articulator file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open next model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manage models</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save model file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save model file as</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open model file for comparison</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Grid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide bases</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Perspective view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stereo view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Maxilla</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Mandible</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontal plane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sagittal plane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frontal plane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move current plane anteriorly (+1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move current plane anteriorly (+0.1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move current plane posteriorly (+1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move current plane posteriorly (+0.1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Section by current plane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inverse section</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset section</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Point to point measurement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Point to plane measurement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle measurement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Segment measurement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference point measurement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plane to plane measurement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overjet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overbite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project on plane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print measurements</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print view (white background)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print model front view 1:1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print model left view 1:1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print model right view 1:1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print model top view 1:1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print model bottom view 1:1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print occlusion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print wafer report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print drill guide report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import cephalometry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export cephalometry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete cephalometry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move object right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move object left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move object up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move object down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move implant right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move implant left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move implant up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move implant down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotate object right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotate object left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotate object slightly right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotate object slightly left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotate implant right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotate implant left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotate implant slightly right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotate implant slightly left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close study</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Superimpose models</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel superimposition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lock study</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show default tabs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset software GUI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Generate PDF with six views</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create CD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print DICOM report</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Teeth segmentation batch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Movement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Skin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toolbars</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset software GUI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import cephalometry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export cephalometry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete cephalometry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close study</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import DICOM files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import XRay file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open model file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import maxilla 3D model file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import mandible 3D model file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import 3D model file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open study</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open study for comparison</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save study</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save study as</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload as Tovo model file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show volume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show outline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show planes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show good volume quality</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show MIP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show 3D objects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show occlusion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update occlusion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show collisions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show occlusion contact</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DICOM view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panoramic view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Superimposition view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Four views</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Two views</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Occlusion view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotate object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pan object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scale object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pan pivot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show/Hide all tabs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show default tabs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swap DICOMs right with left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swap DICOMs top with bottom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swap DICOMs front with back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beige</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grey</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open articulator file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open model file for comparison</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save model file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save model file as</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Grid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide bases</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Perspective view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stereo view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Maxilla</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Mandible</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontal plane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sagittal plane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frontal plane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Section by current plane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inverse section</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset section</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Point to point measurement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Point to plane measurement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle measurement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Segment measurement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference point measurement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plane to plane measurement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overjet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overbite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project on plane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print measurements</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move current plane anteriorly (+1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move current plane anteriorly (+0.1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move current plane posteriorly (+1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move current plane posteriorly (+0.1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print view (white background)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print model front view 1:1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print model left view 1:1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print model right view 1:1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print model top view 1:1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print model bottom view 1:1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print occlusion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print DICOM report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print surgical guide report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print drill guide report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lock study</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Single</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open next model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manage models</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Superimpose models</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel superimposition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Objects 3D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Articulator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wafer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drill guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Surgery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measurements</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analysis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Teeth Segmentation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IPA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cephalometry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Implants</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RUS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wax-up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Airways</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Views</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View operations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick CD directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create CD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The study container was written into the folder %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save PDF as</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Objects3DTabActionsGenerator</name>
    <message>
        <source>Change object name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change object color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reverse object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change group name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change group color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove group (ungroup objects)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reverse group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload object with scan bodies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add inserts to object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add abutments to object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut holes by implants</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut holes by inserts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create nerve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Properties</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QLabel</name>
    <message>
        <source>Set_Me_In_Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Initial position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Final position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Coral</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grey</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Green</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lime</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Navy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Olive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orange</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orchid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Purple</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Red</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Silver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tomato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turquoise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Violet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clip box: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset clip box</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Splitting object...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>offset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Patient: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Close application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Objects 3D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Articulator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wafer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drill guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Surgery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measurements</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Implants</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wax-up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cephalometry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Airways</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooth: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Study</name>
    <message>
        <source>Tooth</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToolBarGenerator</name>
    <message>
        <source>StandardToolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EditToolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ViewToolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Views</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OperationsToolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ViewOperationsToolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View operations</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Tovo::Components::AboutDialog</name>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Tovo::Components::ApplicationSettingsDialog</name>
    <message>
        <source>Maxilla arches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mandible arches</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Tovo::Components::ArticulatorAnimationWidget</name>
    <message>
        <source>Virtual articulator animation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protrusion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotation around condyles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotation around right condyle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotation around left condyle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Articulator examine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimum value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interval</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ping - pong</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calculate oclusion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>degrees</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Tovo::Components::DoubleSliderDialog</name>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Tovo::Components::GLWidget</name>
    <message>
        <source>F</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Tovo::Components::LanguageDialog</name>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change language</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Tovo::Components::Objects3DTabWidget</name>
    <message>
        <source>Group</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Tovo::Components::PersonalInformationDialog</name>
    <message>
        <source>Questionnaire no filled yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill data from pool</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Questionnaire</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Questionnaire filed :</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Tovo::Components::PictureInfoDialog</name>
    <message>
        <source>Left_Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left_Semi_Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anfas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right_Semi_Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right_Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cephalometry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pantomogram</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maxilla</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mandible</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Occlusion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right_In_Mounth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left_In_Mounth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crop picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Tovo::Components::ShortcutsDialog</name>
    <message>
        <source>Alt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shift</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Define shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Tovo::Components::TabVisibility</name>
    <message>
        <source>Move tab up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move tab down</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Tovo::Components::TextureQualityDialog</name>
    <message>
        <source>Low quality</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standard quality</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High quality (requires more VRAM on graphics card)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume texture quality</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select quality of volume visualization</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Tovo::Components::TipDialog</name>
    <message>
        <source>Show tips</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Tovo::Components::VersionHistoryDialog</name>
    <message>
        <source>Velistra 3D version 3.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MacOS support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo/Redo support in all functions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fourteen interface languages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beige and Moon skins</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyboard shortcuts can be redefined</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D mouse support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Study locks against implant and object movements</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Faster loading of large DICOM series</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Airway analysis with area legend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drill guide report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server messages in the program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velistra 3D version 2.8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Superimposition of models</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fusion of volume and jaw scans</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import of scan bodies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume texture quality setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collision detection of implants</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picture planes in the 3D view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picture opacity slider</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manage models dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version history dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tips for new users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Improved printing of views</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velistra 3D version 2.6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Surgical wafer design</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wafer protocol report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Virtual articulator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Occlusion view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Occlusion contact colours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jaw motion recordings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mesh boolean operations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D text on objects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object grouping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object grouping lock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PLY import with textures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VRML import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model-analysis XML export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velistra 3D version 2.4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Implant planning on the volume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Implants library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abutments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abutment axis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drill guides</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guide sleeves</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nerve canal tracing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Safety distance to the nerve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panoramic view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panoramic curve editing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cross sections along the curve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slice thickness setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIP rendering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Average intensity rendering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume sharpening</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume clip box</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume masks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mask brush</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Surface extraction from the volume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swap DICOMs right with left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swap DICOMs head with foot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swap DICOMs anterior with posterior</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEG and JPEG 2000 compressed DICOM files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lossless JPEG DICOM files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Patient information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Study file with all data in one file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last opened studies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CD and ISO containers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print DICOM report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1:1 prints</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screenshots</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Four view layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Two view layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stereo view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Perspective view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grid in the 3D view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tray icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velistra 3D version 2.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CBCT volume rendering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DICOM import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Axial, coronal and sagittal sections</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume filter with histogram</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Window and level of pictures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cephalometry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cephalometric comparison</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frankfort plane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference points</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom planes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Point to plane distance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plane to plane angle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Point to point distance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle measurement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Area measurement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measurement macros</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measurement report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overjet and overbite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bolton analysis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pont analysis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korkhaus analysis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonn analysis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lundstrom analysis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arch forms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooth segmentation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Virtual set-up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brackets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wax-up teeth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Section planes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inverse section planes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object colours and transparency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object scaling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pivot translation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Common transformation of objects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velistra 3D version 1.6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OBJ import with materials</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STL import options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STLX export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model integrity check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide model bases</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show maxilla and mandible separately</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes on regions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printing of notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Patient pictures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velistra 3D version 1.4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotation, translation and scaling of the view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Front, back, left, right, top and bottom views</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Single view mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object rotation and translation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Point picking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Distance measurement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooth lengths and widths</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crown and gingival lengths</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooth rotation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooth diameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frontal, horizontal and sagittal planes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outline of objects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tool bars can be hidden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panels can be hidden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dock tabs can be reordered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Window layout is remembered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velistra 3D version 1.2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STL import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jaw model display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upper and lower jaw</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object visibility</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object colours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object deletion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Study open and save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Study compression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo and redo of object edits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lighting of the 3D view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background colours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logging of errors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Splash screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Single instance option</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Tovo::Components::YesNoDialog</name>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Tovo::Utils::EmailIUtils</name>
    <message>
        <source>Failed to send message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t open the file

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to the SMTP server is not secure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected reply from SMTP server:

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The SMTP server closed the connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The SMTP server did not answer in time</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Software initialization. Please wait...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application is already running!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
